#include "core/SearchStrings.h"

#include "core/LineFilters.h"

#include <QSet>

namespace quillane {

SearchStrings::Source SearchStrings::sourceOf(const Tolped& card) {
    return Source{card.payload, card.origin.app, card.qrcodes, card.ocr};
}

const QStringList& SearchStrings::of(const Tolped& card) {
    Source source = sourceOf(card);
    const auto found = entries_.find(card.id);
    if (found != entries_.end() && found->source == source)
        return found->strings;
    Entry entry{std::move(source), LineFilters::searchStrings(card)};
    return entries_.insert(card.id, std::move(entry))->strings;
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
