/*
 * Decides which cards pass the filters of the line, and moves the filter choices to and from the
 * settings. The functions are static and keep nothing between calls: the tests work on the card,
 * payload or strings handed in, and the rest go through the shared Defaults. Stored values are
 * checked on the way in, so a bad date or an unknown tint name is left out. An empty tint set or
 * date range is stored by removing its keys.
 */
#include "core/LineFilters.h"

#include "core/NoteTintFilter.h"

#include "core/PayloadCard.h"
#include "platform/Defaults.h"

#include <algorithm>

namespace quillane {

namespace {

// Seconds since 1970 stored under the key; nothing unless a number is stored there.
std::optional<double> storedSeconds(const QString& key) {
    const QVariant value = Defaults::shared().value(key);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

QDateTime dateOf(double secondsSince1970) {
    // Qt counts in whole milliseconds: 1.5 s becomes 1500, and any smaller part is cut off.
    return QDateTime::fromMSecsSinceEpoch(qint64(secondsSince1970 * 1000), Qt::UTC);
}

double secondsOf(const QDateTime& date) { return double(date.toMSecsSinceEpoch()) / 1000.0; }

} // namespace

bool LineFilters::accepts(Line::Filter filter, const Payload& payload) {
    switch (filter) {
    case Line::Filter::all:
        return true;
    case Line::Filter::text:
        // Text that reads as a colour or a link is left to those filters and does not show up here
        // as well.
        return payload.asText() && !payload.colorValue() && !PayloadCard::isLink(payload);
    case Line::Filter::link:
        return PayloadCard::isLink(payload);
    case Line::Filter::colour:
        return payload.asText() && payload.colorValue().has_value();
    case Line::Filter::image:
        return payload.asImage() != nullptr;
    case Line::Filter::file:
        // A file payload with no urls passes only the `all` filter.
        return payload.asFile() && !payload.asFile()->urls.isEmpty();
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so a
    // compiler can warn when a new filter is not handled.
    return false;
}

NoteTintChoice LineFilters::tintChoice(const Tolped& card) {
    const Payload::NoteCase* note = card.payload.asNote();
    return noteTintChoice(note ? note->note.tint : std::nullopt);
}

bool LineFilters::hasRecording(const Tolped& card) {
    const Payload::NoteCase* note = card.payload.asNote();
    return note && note->note.recording.has_value();
}

QStringList LineFilters::searchStrings(const Tolped& card) {
    QStringList strings;
    if (const Payload::NoteCase* note = card.payload.asNote())
        strings.append(Tolped::folded(note->note.text));
    strings.append(Tolped::parts(card));
    return strings;
}

// The comparison is exact, so the query must be folded in the same way as the strings. An empty
// query matches any string, yet a card with no strings matches nothing.
bool LineFilters::matchesQuery(const QStringList& searchStrings, const QString& foldedQuery) {
    return std::any_of(searchStrings.begin(), searchStrings.end(),
                       [&](const QString& string) { return string.contains(foldedQuery); });
}

Line::Deck LineFilters::restoreDeck() {
    return Line::deckFromRawValue(Defaults::shared().stringValue(deckKey));
}

Line::Filter LineFilters::restoreFilter() {
    return Line::filterFromRawValue(Defaults::shared().stringValue(filterKey))
        .value_or(Line::Filter::all);
}

std::set<NoteTintChoice> LineFilters::restoreNoteTints() {
    std::set<NoteTintChoice> tints;
    // Names that stand for no choice are skipped, and a repeated name counts once in the set.
    for (const QString& name : Defaults::shared().stringList(noteTintsKey))
        if (const std::optional<NoteTintChoice> choice = noteTintChoiceFromRawValue(name))
            tints.insert(*choice);
    return tints;
}

std::optional<DateRange> LineFilters::restoreDateRange() {
    const std::optional<double> from = storedSeconds(dateFromKey);
    const std::optional<double> until = storedSeconds(dateToKey);
    // Both ends are needed; half a range counts as none.
    if (!from || !until)
        return std::nullopt;
    const QDateTime start = dateOf(*from);
    const QDateTime end = dateOf(*until);
    // A reversed pair is dropped before a DateRange is built from it. Equal ends pass.
    if (start > end)
        return std::nullopt;
    return DateRange(start, end);
}

void LineFilters::saveNoteTints(const std::set<NoteTintChoice>& tints) {
    Defaults& defaults = Defaults::shared();
    if (tints.empty()) {
        defaults.remove(noteTintsKey);
    } else {
        QStringList names;
        for (NoteTintChoice choice : tints)
            names.append(rawValue(choice));
        // Sorting by name keeps the stored list independent of the order of the enum.
        names.sort();
        defaults.set(noteTintsKey, names);
    }
    // The former key goes on either path, so a save leaves only the present key behind.
    defaults.remove(formerNoteTintKey);
}

void LineFilters::saveDateRange(const std::optional<DateRange>& range) {
    Defaults& defaults = Defaults::shared();
    if (!range) {
        defaults.remove(dateFromKey);
        defaults.remove(dateToKey);
        return;
    }
    defaults.set(dateFromKey, secondsOf(range->from()));
    defaults.set(dateToKey, secondsOf(range->until()));
}

bool LineFilters::keepsNote(const Tolped& card, const std::set<NoteTintChoice>& tints, bool recordingsOnly) {
    // Both tests must pass. With no tints chosen and recordingsOnly set, a tinted note without a
    // recording is still refused.
    if (!tints.empty() && !tints.contains(tintChoice(card)))
        return false;
    return !recordingsOnly || hasRecording(card);
}

QList<NoteTintChoice> LineFilters::pillDots(const QList<std::optional<NoteTint>>& tints) {
    const QList<NoteTintChoice> choices = NoteTintFilter::available(tints);
    // A single choice would leave nothing to tell apart, so the dots start at two.
    return choices.size() > 1 ? choices : QList<NoteTintChoice>{};
}

} // namespace quillane
