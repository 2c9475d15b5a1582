/*
 * Takes the card count from loading the attic, and the file count and byte sum from one flat
 * listing of the inbox folder.
 */
#include "intake/StorageStats.h"

#include "core/Attic.h"
#include "intake/Inbox.h"

#include <QDir>
#include <QFileInfo>

namespace quillane {

StorageStats StorageStats::measure() {
    StorageStats stats;
    stats.cards = Attic().load().kept.size();
    const QFileInfoList entries =
        QDir(Inbox::folder()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // AllEntries lists folders too, and these must not count as pictures.
        if (entry.isDir())
            continue;
        ++stats.pictures;
        stats.bytes += entry.size();
    }
    return stats;
}

} // namespace quillane
