#pragma once

#include <QString>
#include <QTemporaryDir>

namespace quillane::test {

// A throw-away HOME with its own XDG folders. Made once per test process before anything
// reads a path, so no test can touch the real user's files.
class TempHome {
public:
    TempHome();
    QString path() const { return dir_.path(); }
    QString dataHome() const;
    // Removes the home and all in it; for a process that ends without its static teardown.
    void remove() { dir_.remove(); }

    // The one home of this test process.
    static TempHome& current();

private:
    QTemporaryDir dir_;
};

} // namespace quillane::test
