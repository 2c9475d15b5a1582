/*
 * Derives the lines, marks and tick boxes of a note from its one text, works out when its reminder
 * rings, and turns it into and out of JSON. Edits split the text at line feeds, change the lines
 * and join them again into a copy, so the note asked stays as it was. A repeating reminder takes
 * two stages: day arithmetic on the local calendar proposes a turn, then momentOf() places it in
 * real time, and the search compares those moments. Reading JSON is strict about the text and the
 * old lines, which throw DecodeError, and lenient about the other fields, which are dropped when
 * malformed.
 */
#include "core/Note.h"

#include "core/DecodeError.h"
#include "core/NoteMark.h"
#include "platform/AppleDate.h"

#include <QJsonArray>
#include <QTimeZone>
#include <cmath>
#include <limits>

namespace quillane {

namespace {

// Indexed by the enum's numeric value, so the order must stay that of RepeatRule. The names are
// stored in JSON: changing one makes notes already saved lose their rule.
const QLatin1String repeatRuleNames[] = {
    QLatin1String("daily"), QLatin1String("weekly"), QLatin1String("monthly")};

// Empty parts are kept: n line feeds give n + 1 lines, and an empty text gives one empty line.
// Joining with a line feed therefore restores the text exactly.
QStringList linesOf(const QString& text) {
    return text.split(u'\n');
}

// The mark is cut from the front of the line and kept beside the rest, so mark plus text is the
// whole line again.
NoteItem itemOf(const QString& line) {
    const std::optional<NoteMark::Match> match = NoteMark::match(line);
    if (!match)
        return NoteItem{line, NoteItem::Kind::text, false, QString()};
    return NoteItem{line.mid(match->mark.size()), match->kind, match->done, match->mark};
}

// Only spaces and tabs at the end go. Indentation at the front stays, which trimmed() would remove
// too.
QString withoutTrailingBlanks(const QString& line) {
    qsizetype end = line.size();
    while (end > 0 && (line.at(end - 1) == u' ' || line.at(end - 1) == u'\t'))
        --end;
    return line.left(end);
}

// ---- JSON -------------------------------------------------------------------------------

bool isAbsent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

// JSON numbers arrive as doubles, so wholeness and range are tested before the cast, which is
// undefined for a value int cannot hold. 12.0 gives 12; 12.5 and 3000000000 give nothing.
std::optional<int> integerOf(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

// A value that is not a number counts as no date, so a malformed reminder is lost without losing
// the note.
std::optional<QDateTime> dateOf(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    return AppleDate::fromSeconds(value.toDouble());
}

// All or nothing: a missing field or a single bar that is not a whole number drops the recording,
// so no half-filled one gets into a note.
std::optional<Note::Recording> recordingOf(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue name = object.value(QLatin1String("name"));
    const std::optional<int> seconds = integerOf(object.value(QLatin1String("seconds")));
    const QJsonValue bars = object.value(QLatin1String("bars"));
    if (!name.isString() || !seconds || !bars.isArray())
        return std::nullopt;
    Note::Recording recording{name.toString(), *seconds, {}};
    for (const QJsonValue& bar : bars.toArray()) {
        const std::optional<int> height = integerOf(bar);
        if (!height)
            return std::nullopt;
        recording.bars.append(*height);
    }
    return recording;
}

// The keys must match those recordingOf() asks for, since it discards a recording that lacks one
// of them.
QJsonObject recordingJson(const Note::Recording& recording) {
    QJsonArray bars;
    for (int bar : recording.bars)
        bars.append(bar);
    return QJsonObject{{QLatin1String("name"), recording.name},
                       {QLatin1String("seconds"), recording.seconds},
                       {QLatin1String("bars"), bars}};
}

// The kind of an old line: an object with exactly one of the four kind keys.
void readWrittenKind(const QJsonValue& value, Note::WrittenLine& line, qsizetype index) {
    const QString where = QStringLiteral("Note line %1: ").arg(index);
    if (!value.isObject())
        throw DecodeError((where + QStringLiteral("\"kind\" is not an object")).toStdString());
    const QJsonObject kind = value.toObject();
    struct Named {
        QLatin1String key;
        NoteItem::Kind kind;
    };
    const Named kinds[] = {{QLatin1String("text"), NoteItem::Kind::text},
                           {QLatin1String("bullet"), NoteItem::Kind::bullet},
                           {QLatin1String("todo"), NoteItem::Kind::todo},
                           {QLatin1String("numbered"), NoteItem::Kind::numbered}};
    // Counts the matches instead of stopping at the first, so that an object naming two kinds is
    // rejected as well as one naming none.
    int found = 0;
    for (const Named& named : kinds) {
        if (!kind.contains(named.key))
            continue;
        ++found;
        line.kind = named.kind;
        if (!kind.value(named.key).isObject())
            throw DecodeError((where + QStringLiteral("kind \"%1\" is not an object").arg(named.key))
                                  .toStdString());
    }
    if (found != 1)
        throw DecodeError((where + QStringLiteral("\"kind\" must name exactly one kind")).toStdString());
    if (line.kind == NoteItem::Kind::todo) {
        const QJsonValue done = kind.value(QLatin1String("todo")).toObject().value(QLatin1String("done"));
        if (!done.isBool())
            throw DecodeError((where + QStringLiteral("tick box without \"done\"")).toStdString());
        line.done = done.toBool();
    }
}

// The index counts from 0 and serves only to name the line in the error message.
Note::WrittenLine readWrittenLine(const QJsonValue& value, qsizetype index) {
    const QString where = QStringLiteral("Note line %1: ").arg(index);
    if (!value.isObject())
        throw DecodeError((where + QStringLiteral("not an object")).toStdString());
    const QJsonObject object = value.toObject();
    const QJsonValue text = object.value(QLatin1String("text"));
    if (!text.isString())
        throw DecodeError((where + QStringLiteral("\"text\" missing or not a string")).toStdString());
    if (!object.contains(QLatin1String("kind")))
        throw DecodeError((where + QStringLiteral("\"kind\" missing")).toStdString());
    Note::WrittenLine line{text.toString(), NoteItem::Kind::text, false};
    readWrittenKind(object.value(QLatin1String("kind")), line, index);
    return line;
}

// Absent or null gives nothing, while an empty array gives an empty list; any other type throws.
// One bad line fails the whole list, because skipping it would silently lose part of the note.
std::optional<QList<Note::WrittenLine>> readWrittenLines(const QJsonValue& value) {
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isArray())
        throw DecodeError("Note \"items\" is not an array");
    const QJsonArray array = value.toArray();
    QList<Note::WrittenLine> lines;
    lines.reserve(array.size());
    for (qsizetype index = 0; index < array.size(); ++index)
        lines.append(readWrittenLine(array.at(index), index));
    return lines;
}

// Null counts as absent, which lets fromJson() fall back to the old lines.
std::optional<QString> readText(const QJsonValue& value) {
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        throw DecodeError("Note \"text\" is not a string");
    return value.toString();
}

// ---- Reminder turns ---------------------------------------------------------------------

// The wall-clock pattern of a repeating reminder, read from remindAt in the user's zone.
struct TurnPattern {
    Note::RepeatRule rule;
    // From 1 for Monday to 7 for Sunday, as QDate counts. Both day fields are filled whatever the
    // rule; the weekly rule reads this one, the monthly rule the next, the daily rule neither.
    int dayOfWeek;
    int dayOfMonth;
    QTime time;   // hour and minute, second zero
};

// Upper bound on the steps of each search below, in months or in turns, so that a date that never
// satisfies the comparison ends in no result instead of an endless loop.
constexpr int searchLimit = 64;

TurnPattern patternOf(const QDateTime& remindAt, Note::RepeatRule rule, const QTimeZone& zone) {
    const QDateTime local = remindAt.toTimeZone(zone);
    return TurnPattern{rule, local.date().dayOfWeek(), local.date().day(),
                       QTime(local.time().hour(), local.time().minute())};
}

// The zone decides the date: 23:30 UTC already belongs to the next day in a zone two hours ahead.
QDate localDateOf(const QDateTime& moment, const QTimeZone& zone) {
    return moment.toTimeZone(zone).date();
}

// One turn as the user's wall clock shows it.
struct LocalTurn {
    QDate day;
    QTime time;
};

// The turn a monthly reminder has in the given month. A month without that day (the 31st
// in April) moves the turn to the next moment that exists, the start of the following 1st;
// the time of day is not kept.
LocalTurn monthlyTurn(QDate firstOfMonth, const TurnPattern& pattern) {
    const QDate date(firstOfMonth.year(), firstOfMonth.month(), pattern.dayOfMonth);
    if (date.isValid())
        return {date, pattern.time};
    // With day 31, April gives 1 May at 00:00, and May still has its own turn on the 31st.
    return {firstOfMonth.addMonths(1), QTime(0, 0)};
}

// The first turn whose day is at or after `from`.
std::optional<LocalTurn> matchingTurnFrom(const QDate& from, const TurnPattern& pattern) {
    switch (pattern.rule) {
    case Note::RepeatRule::daily:
        return LocalTurn{from, pattern.time};
    case Note::RepeatRule::weekly:
        // Adding 7 keeps the remainder from going negative. From a Friday (5) to a Tuesday (2) it
        // is (2 - 5 + 7) % 7 = 4 days ahead; on the right weekday it is 0, the day itself.
        return LocalTurn{from.addDays((pattern.dayOfWeek - from.dayOfWeek() + 7) % 7), pattern.time};
    case Note::RepeatRule::monthly: {
        QDate month(from.year(), from.month(), 1);
        // The turn of the starting month may already be past: from the 20th with day 10, the first
        // step fails and the next month's 10th is returned.
        for (int step = 0; step < searchLimit; ++step, month = month.addMonths(1)) {
            const LocalTurn turn = monthlyTurn(month, pattern);
            if (turn.day >= from)
                return turn;
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// The last turn whose day is at or before `from`.
std::optional<LocalTurn> matchingTurnUntil(const QDate& from, const TurnPattern& pattern) {
    switch (pattern.rule) {
    case Note::RepeatRule::daily:
        return LocalTurn{from, pattern.time};
    case Note::RepeatRule::weekly:
        // The same remainder the other way round: from a Monday (1) back to a Friday (5) it is (1
        // - 5 + 7) % 7 = 3 days.
        return LocalTurn{from.addDays(-((from.dayOfWeek() - pattern.dayOfWeek + 7) % 7)),
                         pattern.time};
    case Note::RepeatRule::monthly: {
        // A substituted turn lies in the month after, so start one month later.
        QDate month = QDate(from.year(), from.month(), 1).addMonths(1);
        // With day 31 and `from` on 1 May, June gives 1 July and May gives the 31st, both too
        // late; April gives 1 May, which is returned.
        for (int step = 0; step < searchLimit; ++step, month = month.addMonths(-1)) {
            const LocalTurn turn = monthlyTurn(month, pattern);
            if (turn.day <= from)
                return turn;
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// The moment a wall-clock time has on a day in the zone: the first of two when the clocks
// go back, the end of the gap when they skip over it.
QDateTime momentOf(const QDate& date, const QTime& time, const QTimeZone& zone) {
    // The wall-clock reading taken as if it were UTC. Subtracting the zone's offset from it gives
    // the real moment, but which offset applies depends on that moment, so both possible ones are
    // tried.
    const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    constexpr qint64 day = 24 * 3600 * 1000;
    // Sampled a full day to each side, more than any zone's offset, so the two values lie before
    // and after a clock change close to the wanted time. On ordinary days they are equal.
    const int offsetBefore = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(wall - day, Qt::UTC));
    const int offsetAfter = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(wall + day, Qt::UTC));
    std::optional<qint64> earliest;
    for (int offset : {offsetBefore, offsetAfter}) {
        const qint64 candidate = wall - qint64(offset) * 1000;
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(candidate, Qt::UTC);
        // A candidate counts only if the zone really has that offset then. When clocks go back
        // from +2 to +1 at 01:00 UTC, 02:30 gives 00:30 and 01:30 UTC; both hold, and the earlier
        // is taken.
        if (zone.offsetFromUtc(moment) == offset && (!earliest || candidate < *earliest))
            earliest = candidate;
    }
    if (earliest)
        return QDateTime::fromMSecsSinceEpoch(*earliest, Qt::UTC);
    // Neither offset held, so the time falls in a gap. When clocks go from +1 to +2 at 01:00 UTC,
    // 02:30 less the larger offset is 00:30 UTC, before the change; the next transition is then
    // 01:00 UTC, which the clock shows as 03:00.
    const qint64 gapStart = wall - qint64(std::max(offsetBefore, offsetAfter)) * 1000;
    const QTimeZone::OffsetData transition =
        zone.nextTransition(QDateTime::fromMSecsSinceEpoch(gapStart, Qt::UTC));
    if (transition.atUtc.isValid())
        return transition.atUtc.toUTC();
    // Without a known transition the offset from before the day is used, so the caller still gets
    // a moment.
    return QDateTime::fromMSecsSinceEpoch(wall - qint64(offsetBefore) * 1000, Qt::UTC);
}

// The first turn strictly after `start`.
std::optional<QDateTime> turnAfter(const QDateTime& start, const TurnPattern& pattern,
                                   const QTimeZone& zone) {
    // A turn can land on the next day when a gap swallows midnight, so look one day back.
    std::optional<LocalTurn> local = matchingTurnFrom(localDateOf(start, zone).addDays(-1), pattern);
    // Real moments are compared, not dates. For a daily 08:00 and a start on Tuesday at 09:00,
    // Monday's and Tuesday's turns are passed over and Wednesday's is returned. Going on from the
    // day after the last turn keeps the same turn from coming up twice.
    for (int step = 0; local && step < searchLimit; ++step) {
        const QDateTime turn = momentOf(local->day, local->time, zone);
        if (turn > start)
            return turn;
        local = matchingTurnFrom(local->day.addDays(1), pattern);
    }
    return std::nullopt;
}

// The latest turn strictly before `limit`.
std::optional<QDateTime> turnBefore(const QDateTime& limit, const TurnPattern& pattern,
                                    const QTimeZone& zone) {
    // Begins on the day after the limit's and walks back; turns that are not yet before the limit
    // only cost a step.
    std::optional<LocalTurn> local = matchingTurnUntil(localDateOf(limit, zone).addDays(1), pattern);
    for (int step = 0; local && step < searchLimit; ++step) {
        const QDateTime turn = momentOf(local->day, local->time, zone);
        if (turn < limit)
            return turn;
        local = matchingTurnUntil(local->day.addDays(-1), pattern);
    }
    return std::nullopt;
}

} // namespace

QString Note::rawValue(RepeatRule rule) {
    return repeatRuleNames[static_cast<int>(rule)];
}

// The match is exact, case included. In fromJson() an unknown name leaves the rule absent, which
// makes the reminder a one-shot.
std::optional<Note::RepeatRule> Note::repeatRuleFromRawValue(const QString& rawValue) {
    for (RepeatRule rule : allRepeatRules) {
        if (rawValue == repeatRuleNames[static_cast<int>(rule)])
            return rule;
    }
    return std::nullopt;
}

// Holds at least one item, since an empty text has one empty line. An item's position is the line
// index toggling() takes.
QList<NoteItem> Note::items() const {
    QList<NoteItem> parsed;
    for (const QString& line : linesOf(text))
        parsed.append(itemOf(line));
    return parsed;
}

// Must split as linesOf() does, so that the result is the beginning of items(). A final line feed
// yields one more empty line here too, and a `most` of 0 or less gives an empty list.
QList<NoteItem> Note::items(qsizetype most) const {
    QList<NoteItem> parsed;
    qsizetype start = 0;
    while (parsed.size() < most) {
        const qsizetype end = text.indexOf(u'\n', start);
        parsed.append(itemOf(text.mid(start, end < 0 ? -1 : end - start)));
        if (end < 0)
            break;
        start = end + 1;
    }
    return parsed;
}

std::optional<NoteItem> Note::titleItem() const {
    const NoteItem first = itemOf(text.section(u'\n', 0, 0));
    if (first.kind != NoteItem::Kind::text)
        return std::nullopt;
    return first;
}

QList<NoteItem> Note::todos() const {
    QList<NoteItem> found;
    for (const NoteItem& item : items()) {
        if (item.isTodo())
            found.append(item);
    }
    return found;
}

int Note::doneCount() const {
    int count = 0;
    for (const NoteItem& item : todos())
        count += item.done ? 1 : 0;
    return count;
}

bool Note::isBlank() const {
    if (recording)
        return false;
    for (const NoteItem& item : items()) {
        // The item's text comes without its mark, which is why a line holding just a mark counts
        // as blank.
        if (!item.text.trimmed().isEmpty())
            return false;
    }
    return true;
}

Note Note::tidied() const {
    QStringList lines = linesOf(text);
    // Works on the raw line, mark included, so a bare "- " becomes "-".
    for (QString& line : lines)
        line = withoutTrailingBlanks(line);
    Note copy = *this;
    copy.text = lines.join(u'\n');
    return copy;
}

// Line indexes count from 0 over all lines, marked or not. The result is a copy, and the caller
// has to store it for the change to last.
std::optional<Note> Note::toggling(qsizetype lineAt) const {
    QStringList lines = linesOf(text);
    if (lineAt < 0 || lineAt >= lines.size())
        return std::nullopt;
    const std::optional<QString> flipped = NoteMark::flipped(lines.at(lineAt));
    if (!flipped)
        return std::nullopt;
    lines[lineAt] = *flipped;
    Note copy = *this;
    copy.text = lines.join(u'\n');
    return copy;
}

std::optional<QDateTime> Note::reminderOccurrence(const QDateTime& after) const {
    if (!remindAt)
        return std::nullopt;
    if (!remindRule)
        return remindAt;
    // Asked for at each call, so turns follow the zone the system has now. Within a zone the local
    // time stays the same across clock changes and the UTC moment shifts.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // turnAfter() excludes its start, so before the first turn the search begins one second early:
    // with `remindAt` at 08:30:00 it starts from 08:29:59 and can return 08:30:00 itself.
    // Beginning no earlier keeps out turns the pattern would have before the reminder's first.
    const QDateTime start = *remindAt > after ? remindAt->addSecs(-1) : after;
    return turnAfter(start, patternOf(*remindAt, *remindRule, zone), zone);
}

std::optional<QDateTime> Note::lastOccurrence(const QDateTime& before) const {
    if (!remindAt)
        return std::nullopt;
    if (!remindRule)
        return *remindAt <= before ? remindAt : std::nullopt;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // turnBefore() excludes its limit, hence the added second: a turn at 08:30:00 counts for a
    // `before` of 08:30:00.
    const std::optional<QDateTime> turn =
        turnBefore(before.addSecs(1), patternOf(*remindAt, *remindRule, zone), zone);
    // The pattern has no beginning and also yields turns from before the reminder was due to
    // start; those are not occurrences.
    if (!turn || *turn < *remindAt)
        return std::nullopt;
    return turn;
}

// Only the text is written unconditionally; the rest appears when set, and fromJson() reads a
// missing key as unset or false. Old "items" are not written, so a note read from them is stored
// as text from then on.
QJsonObject Note::toJson() const {
    QJsonObject object{{QLatin1String("text"), text}};
    if (tint)
        object.insert(QLatin1String("tint"), quillane::rawValue(*tint));
    if (remindAt)
        object.insert(QLatin1String("remindAt"), AppleDate::toSeconds(*remindAt));
    if (remindRule)
        object.insert(QLatin1String("remindRule"), rawValue(*remindRule));
    if (remindFired)
        object.insert(QLatin1String("remindFired"), true);
    if (remindAcked)
        object.insert(QLatin1String("remindAcked"), AppleDate::toSeconds(*remindAcked));
    if (recording)
        object.insert(QLatin1String("recording"), recordingJson(*recording));
    return object;
}

Note Note::fromJson(const QJsonValue& value) {
    if (!value.isObject())
        throw DecodeError("Note is not a JSON object");
    const QJsonObject object = value.toObject();
    const std::optional<QString> written = readText(object.value(QLatin1String("text")));
    // Read even when "text" is present, so malformed old lines throw in either case.
    const std::optional<QList<WrittenLine>> oldLines = readWrittenLines(object.value(QLatin1String("items")));

    Note note;
    // The text wins over old lines when both are there; with neither, the note is empty.
    note.text = written ? *written : oldLines ? rewritten(*oldLines) : QString();
    const QJsonValue tint = object.value(QLatin1String("tint"));
    if (tint.isString())
        note.tint = noteTintFromRawValue(tint.toString());
    note.remindAt = dateOf(object.value(QLatin1String("remindAt")));
    const QJsonValue rule = object.value(QLatin1String("remindRule"));
    if (rule.isString())
        note.remindRule = repeatRuleFromRawValue(rule.toString());
    note.remindFired = object.value(QLatin1String("remindFired")).toBool(false);
    note.remindAcked = dateOf(object.value(QLatin1String("remindAcked")));
    note.recording = recordingOf(object.value(QLatin1String("recording")));
    return note;
}

QString Note::rewritten(const QList<WrittenLine>& lines) {
    QStringList text;
    int number = 0;
    for (const WrittenLine& line : lines) {
        // Any other kind resets the count. Numbered, numbered, bullet, numbered gives "1. ", "2.
        // ", "- ", "1. ".
        number = line.kind == NoteItem::Kind::numbered ? number + 1 : 0;
        switch (line.kind) {
        case NoteItem::Kind::text:
            text.append(line.text);
            break;
        case NoteItem::Kind::bullet:
            text.append(QStringLiteral("- ") + line.text);
            break;
        case NoteItem::Kind::todo:
            text.append((line.done ? QStringLiteral("- [x] ") : QStringLiteral("- [ ] ")) + line.text);
            break;
        case NoteItem::Kind::numbered:
            text.append(QString::number(number) + QStringLiteral(". ") + line.text);
            break;
        }
    }
    return text.join(u'\n');
}

// Gives callers outside this file the same treatment of clock changes that the reminder turns get.
QDateTime Note::wallClockMoment(const QDate& date, const QTime& time, const QTimeZone& zone) {
    return momentOf(date, time, zone);
}

} // namespace quillane
