#pragma once

#include "core/Attic.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <functional>

namespace quillane {

// Merging two lists of store entries by identifier: an incoming entry replaces a local one
// only when its origin date is strictly later (a tie keeps the local entry), every other entry
// of either side stays, and the result is newest first, equal dates in the order they were
// met (local entries before incoming ones).
class TransferMerge {
public:
    template <typename Entry>
    struct Result {
        QList<Entry> entries;
        // Identifiers whose entry in the result came from the bundle.
        QSet<QUuid> incoming;
        // Identifiers the local list held.
        QSet<QUuid> local;
    };

    template <typename Entry>
    static Result<Entry> merged(const QList<Entry>& local, const QList<Entry>& incoming) {
        Result<Entry> result;
        QHash<QUuid, qsizetype> at;
        at.reserve(local.size() + incoming.size());
        result.entries.reserve(local.size() + incoming.size());
        for (const Entry& entry : local) {
            result.local.insert(entry.id);
            store(result.entries, at, entry);
        }
        for (const Entry& entry : incoming) {
            const auto found = at.constFind(entry.id);
            if (found != at.constEnd() && result.entries[*found].origin.at >= entry.origin.at)
                continue;
            store(result.entries, at, entry);
            result.incoming.insert(entry.id);
        }
        std::stable_sort(result.entries.begin(), result.entries.end(),
                         [](const Entry& a, const Entry& b) { return a.origin.at > b.origin.at; });
        return result;
    }

    // The history's own rules kept by what an import brings: incoming unpinned cards older
    // than `cutoff` are left out (the next launch would let them fall at once).
    static QList<Attic::Entry> withinRetention(const QList<Attic::Entry>& incoming,
                                              const QDateTime& cutoff);

    // When the merged history holds more than `cap` unpinned cards, the oldest unpinned cards
    // that only the bundle brought are left out until it fits; the user's own cards stay.
    static void capUnpinned(Result<Attic::Entry>& merged, int cap);

    // Entries whose copy in the result came from the bundle and that `falls` picks are left
    // out, so that what is written and counted is what the history keeps.
    static void leaveOutIncoming(Result<Attic::Entry>& merged,
                                 const std::function<bool(const Attic::Entry&)>& falls);

private:
    template <typename Entry>
    static void store(QList<Entry>& entries, QHash<QUuid, qsizetype>& at, const Entry& entry) {
        const auto found = at.constFind(entry.id);
        if (found != at.constEnd()) {
            entries[*found] = entry;
            return;
        }
        at.insert(entry.id, entries.size());
        entries.append(entry);
    }
};

} // namespace quillane
