/*
 * Trims what an import brings: by age before the merge, by number and by a caller's test after it.
 * The two trims on a merged result keep its incoming set in step with its entries.
 */
#include "intake/TransferMerge.h"

namespace quillane {

// Pinned cards pass at any age, and a card dated exactly at the cutoff stays.
QList<Attic::Entry> TransferMerge::withinRetention(const QList<Attic::Entry>& incoming,
                                                   const QDateTime& cutoff) {
    QList<Attic::Entry> kept;
    kept.reserve(incoming.size());
    for (const Attic::Entry& entry : incoming)
        if (entry.isPinned() || entry.origin.at >= cutoff)
            kept.append(entry);
    return kept;
}

// With a cap of 3 and five unpinned cards, three of them only from the bundle, the two oldest of
// those three go. If the local cards alone exceed the cap, the result stays above it.
void TransferMerge::capUnpinned(Result<Attic::Entry>& merged, int cap) {
    QList<Attic::Entry>& entries = merged.entries;
    qsizetype unpinned = std::count_if(entries.cbegin(), entries.cend(),
                                       [](const Attic::Entry& entry) { return !entry.isPinned(); });
    // Newest first, so the oldest are at the end.
    for (qsizetype i = entries.size() - 1; i >= 0 && unpinned > cap; --i) {
        const Attic::Entry& entry = entries[i];
        const bool onlyIncoming = merged.incoming.contains(entry.id) &&
                                  !merged.local.contains(entry.id);
        if (entry.isPinned() || !onlyIncoming)
            continue;
        // Must come before removeAt, since entry refers into the list.
        merged.incoming.remove(entry.id);
        entries.removeAt(i);
        --unpinned;
    }
}

void TransferMerge::leaveOutIncoming(Result<Attic::Entry>& merged,
                                     const std::function<bool(const Attic::Entry&)>& falls) {
    QList<Attic::Entry>& entries = merged.entries;
    // Walking backwards, a removal shifts only entries already checked.
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const Attic::Entry& entry = entries[i];
        if (!merged.incoming.contains(entry.id) || !falls(entry))
            continue;
        merged.incoming.remove(entry.id);
        entries.removeAt(i);
    }
}

} // namespace quillane
