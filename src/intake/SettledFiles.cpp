/*
 * Compares each new file with what the last look recorded, then either passes it on or holds it
 * for the next look.
 */
#include "intake/SettledFiles.h"

namespace quillane {

QList<FolderEntry> SettledFiles::settle(const QList<FolderEntry>& fresh,
                                        const QHash<QString, PictureEnding::State>& endings,
                                        Clock::time_point now) {
    using State = PictureEnding::State;
    QHash<QString, Held> stillHeld;
    QList<FolderEntry> settled;
    wantsLookSoon_ = false;
    for (const FolderEntry& entry : fresh) {
        const Look look{entry.size, entry.modifiedNs};
        const State state = endings.value(entry.path, State::unmarked);
        const auto before = held_.constFind(entry.path);
        // The count restarts when size or modification time differs: an unmarked file first seen
        // at 0 s and found changed at 1 s settles from 3 s on.
        const Clock::time_point since =
            before != held_.cend() && before->look == look ? before->since : now;
        if (state == State::whole || (state == State::unmarked && now - since >= stillFor)) {
            settled.append(entry);
            continue;
        }
        const Held held{look, since, state};
        wantsLookSoon_ = wantsLookSoon_ || followed(held, now);
        stillHeld.insert(entry.path, held);
    }
    held_ = std::move(stillHeld);
    return settled;
}

// An unmarked file can settle by time alone, so it is followed without limit; other held files
// stop being followed at 30 s unchanged.
bool SettledFiles::followed(const Held& held, Clock::time_point now) {
    return held.state == PictureEnding::State::unmarked || now - held.since < followUnfinishedFor;
}

} // namespace quillane
