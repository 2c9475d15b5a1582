#include "intake/SettledFiles.h"

namespace quillane {

QList<FolderEntry> SettledFiles::settle(const QList<FolderEntry>& fresh) {
    QHash<QString, Look> stillHeld;
    QList<FolderEntry> settled;
    for (const FolderEntry& entry : fresh) {
        const Look now{entry.size, entry.modifiedNs};
        const auto before = held_.constFind(entry.path);
        if (before != held_.cend() && *before == now)
            settled.append(entry);
        else
            stillHeld.insert(entry.path, now);
    }
    held_ = std::move(stillHeld);
    return settled;
}

} // namespace quillane
