#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace quillane {

// One entry of a folder, looked at without following a symbolic link.
struct FolderEntry {
    QString name;
    QString path;
    bool regular = false; // a plain file: no folder, link, pipe, socket or device
    qint64 size = 0;
    qint64 modifiedNs = 0; // nanoseconds since 1970
    // When the file came to be: its birth time where the file system keeps one, else its last
    // modification. Nanoseconds since 1970.
    qint64 createdNs = 0;
};

// The top level of a folder, hidden entries left out. Blocking: runs off the main thread.
class FolderListing {
public:
    struct Result {
        QSet<QString> paths;      // every entry listed
        QList<FolderEntry> wanted; // the entries whose names were wanted, in listing order
    };
    using NameFilter = std::function<bool(const QString& name)>;

    // Lists `folder` and looks closer at the entries whose names `wanted` accepts. None when
    // the folder, or an entry in it, cannot be read: a listing with holes would make the
    // missing files look deleted. An entry deleted while the folder is listed is left out.
    static std::optional<Result> list(const QString& folder, const NameFilter& wanted);

    // Now, on the clock that stamps files: compare it with createdNs.
    static qint64 fileClockNs();
};

} // namespace quillane
