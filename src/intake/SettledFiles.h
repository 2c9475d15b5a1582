#pragma once

#include "platform/FolderListing.h"

#include <QHash>
#include <QList>
#include <QString>

namespace quillane {

// Keeps a new file back until a later look finds it with the same size and modification
// time, so that a picture still being written is never taken half-written. Its owner looks
// again soon while it keeps anything back.
class SettledFiles {
public:
    // Of the files new at this look, those that have held still since the look before, in
    // order; the others are kept back for the next look. What was kept back and is not among
    // `fresh` any more (deleted, or no longer new) is forgotten.
    QList<FolderEntry> settle(const QList<FolderEntry>& fresh);

    bool isEmpty() const { return held_.isEmpty(); }
    bool holds(const QString& path) const { return held_.contains(path); }
    QList<QString> heldPaths() const { return held_.keys(); }

private:
    struct Look {
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const Look&) const = default;
    };

    QHash<QString, Look> held_;
};

} // namespace quillane
