#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <cstdint>

struct xcb_connection_t;

namespace quillane {

// Atoms and their names on one X connection, each asked of the server once. Not shared
// between threads: one per connection, used by the thread that owns the connection.
class XcbAtomNames {
public:
    explicit XcbAtomNames(xcb_connection_t* connection) : connection_(connection) {}

    // The atom of that name, made when the server has none yet; 0 when it does not answer.
    uint32_t atom(const QByteArray& name);
    // The name of each atom, asked together; an atom the server does not know has no name.
    QList<QByteArray> names(const QList<uint32_t>& atoms);
    QByteArray name(uint32_t atom) { return names({atom}).value(0); }

private:
    xcb_connection_t* connection_;
    QHash<QByteArray, uint32_t> atoms_;
    QHash<uint32_t, QByteArray> names_;
};

} // namespace quillane
