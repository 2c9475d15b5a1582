#pragma once

#include "core/DateRange.h"
#include "core/Line.h"
#include "core/NoteTintChoice.h"

#include <optional>
#include <set>

namespace quillane {

// The card tests behind Line::matching() and the filter choices kept in the settings.
class LineFilters {
public:
    static inline const QString deckKey = QStringLiteral("lineDeck");
    static inline const QString filterKey = QStringLiteral("lineFilter");
    static inline const QString pinnedOnlyKey = QStringLiteral("linePinnedOnly");
    static inline const QString recordingsOnlyKey = QStringLiteral("lineRecordingsOnly");
    static inline const QString noteTintsKey = QStringLiteral("lineNoteTints");
    static inline const QString formerNoteTintKey = QStringLiteral("lineNoteTint");
    static inline const QString dateFromKey = QStringLiteral("lineDateFrom");
    static inline const QString dateToKey = QStringLiteral("lineDateTo");

    // Whether the payload is of the filter's kind.
    static bool accepts(Line::Filter filter, const Payload& payload);

    // The tint choice a card falls under: `system` for an untinted note or any other card.
    static NoteTintChoice tintChoice(const Tolped& card);
    static bool hasRecording(const Tolped& card);
    // The notes deck's filter: a card is kept when the chosen tints (none chosen: all) hold its
    // choice and, while only notes with a recording show, it has one.
    static bool keepsNote(const Tolped& card, const std::set<NoteTintChoice>& tints, bool recordingsOnly);
    // The dots of the notes pill: the choices the tints fall under, or none for fewer than two.
    static QList<NoteTintChoice> pillDots(const QList<std::optional<NoteTint>>& tints);

    // The folded strings a card is searched by: Tolped::parts(), after a note's own text.
    static QStringList searchStrings(const Tolped& card);
    // Whether one of a card's search strings holds the folded query.
    static bool matchesQuery(const QStringList& searchStrings, const QString& foldedQuery);

    static Line::Deck restoreDeck();
    // The stored kind filter; `all` when none or a name of no filter is stored.
    static Line::Filter restoreFilter();
    static std::set<NoteTintChoice> restoreNoteTints();
    static std::optional<DateRange> restoreDateRange();

    static void saveNoteTints(const std::set<NoteTintChoice>& tints);
    static void saveDateRange(const std::optional<DateRange>& range);
};

} // namespace quillane
