/*
 * Answers searches from one cached entry per card id. Both of() and matches() go through
 * entryOf(), which compares the card's present source with the stored one and rebuilds the entry
 * on a difference.
 */
#include "core/SearchStrings.h"

#include "core/LineFilters.h"

#include <QSet>

namespace quillane {

SearchStrings::Source SearchStrings::sourceOf(const Tolped& card) {
    return Source{card.payload, card.origin.app, card.qrcodes, card.ocr};
}

const QStringList& SearchStrings::of(const Tolped& card) { return entryOf(card).strings; }

bool SearchStrings::matches(const Tolped& card, const QString& foldedQuery) {
    Entry& entry = entryOf(card);
    if (!entry.testedQuery.isNull()) {
        if (entry.testedQuery == foldedQuery)
            return entry.matchedTested;
        // Only a "no" carries over: a card without "ca" cannot hold "cat", but one with "ca" may
        // still lack "cat" and has to be tested.
        if (!entry.matchedTested && foldedQuery.contains(entry.testedQuery)) {
            entry.testedQuery = foldedQuery;
            return false;
        }
    }
    // The pair check comes first because it can rule a card out without going through its strings.
    entry.matchedTested = entry.pairs.mayHold(foldedQuery)
                          && LineFilters::matchesQuery(entry.strings, foldedQuery);
    entry.testedQuery = foldedQuery;
    return entry.matchedTested;
}

SearchStrings::Entry& SearchStrings::entryOf(const Tolped& card) {
    Source source = sourceOf(card);
    const auto found = entries_.find(card.id);
    if (found != entries_.end() && found->source == source)
        return *found;
    QStringList strings = LineFilters::searchStrings(card);
    CharacterPairs pairs(strings);
    // The null query discards the old answer along with the old strings, so the next matches()
    // tests the new ones.
    Entry entry{std::move(source), std::move(strings), pairs, QString(), false};
    return *entries_.insert(card.id, std::move(entry));
}

void SearchStrings::keepOnly(const QList<Tolped>& cards) {
    if (entries_.size() <= cards.size())
        return;
    QSet<QUuid> ids;
    ids.reserve(cards.size());
    for (const Tolped& card : cards)
        ids.insert(card.id);
    entries_.removeIf([&](const auto& entry) { return !ids.contains(entry.key()); });
}

} // namespace quillane
