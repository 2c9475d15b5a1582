#pragma once

#include "core/CharacterPairs.h"
#include "core/Tolped.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QUuid>
#include <optional>

namespace quillane {

// The folded search strings of the cards, kept from one read of the deck to the next: a
// search reads the whole deck on every keystroke, and folding a card's text (recognised text
// runs to thousands of characters) costs far more than looking through it. A card's strings
// are made again when its payload, application name, QR codes or recognised text differ from
// those they were made from. Each card also keeps the last query it was tested with and the
// answer, so that typing on narrows from the last matches instead of reading every card's
// text again, and the pairs of neighbouring characters its strings hold, so that a query with
// a pair it lacks passes it by unread. Main thread only.
class SearchStrings {
public:
    // The card's strings (LineFilters::searchStrings); valid until the next call.
    const QStringList& of(const Tolped& card);
    // LineFilters::matchesQuery of the card's strings and the folded query. A card that did not
    // hold the last query it was tested with cannot hold a query containing that one (the
    // next letter typed), and is not read again.
    bool matches(const Tolped& card, const QString& foldedQuery);
    // Forgets every card not in the list.
    void keepOnly(const QList<Tolped>& cards);
    void clear() { entries_.clear(); }
    qsizetype size() const { return entries_.size(); }

private:
    // What a card's strings are made from. Holding these (implicitly shared) copies makes the
    // comparison with an unchanged card a matter of comparing data pointers.
    struct Source {
        Payload payload;
        std::optional<QString> app;
        std::optional<QStringList> qrcodes;
        std::optional<QString> ocr;
        bool operator==(const Source&) const = default;
    };
    struct Entry {
        Source source;
        QStringList strings;
        CharacterPairs pairs;
        QString testedQuery; // null until tested
        bool matchedTested = false;
    };

    static Source sourceOf(const Tolped& card);
    Entry& entryOf(const Tolped& card);

    QHash<QUuid, Entry> entries_;
};

} // namespace quillane
