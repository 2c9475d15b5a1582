/*
 * Turns a note's reminder into the notification request to be stored, and converts requests to and
 * from JSON. make() gathers the identifier, the texts and the trigger; noteID() and isOneShot()
 * later read the identifier back by position, so its layout must stay the same on both sides.
 * Repeating schedules are read in the system time zone, so a zone change can give the same note a
 * new identifier, while a one-shot is named by its absolute second. No state is kept between
 * calls.
 */
#include "notes/ReminderRequest.h"

#include "core/DecodeError.h"
#include "core/Localization.h"
#include "core/NoteInline.h"
#include "platform/AppleDate.h"
#include "platform/Graphemes.h"
#include "platform/OutsideText.h"

#include <QJsonValue>
#include <QStringList>
#include <QTimeZone>

namespace quillane {

namespace {

const QString prefix = QStringLiteral("note.");
constexpr qsizetype hexDigits = 32;

// Id128 writes the 32 digits without braces or dashes. One fixed case matters because identifiers
// are compared as plain strings.
QString hexOf(const QUuid& id) {
    return id.toString(QUuid::Id128).toUpper();
}

// Calendar weekday numbers: 1 is Sunday.
int calendarWeekday(const QDate& date) {
    // Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1, Monday 2 and Saturday
    // 7.
    return date.dayOfWeek() % 7 + 1;
}

QString joined(std::initializer_list<int> numbers) {
    QStringList parts;
    for (int number : numbers)
        parts.append(QString::number(number));
    return parts.join(QLatin1Char('.'));
}

// An absent key yields an undefined value, which is no string, so it throws just like a wrong
// type. An empty string is accepted.
QString stringField(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        throw DecodeError(std::string("Missing or invalid \"") + key + "\" in a reminder request.");
    return value.toString();
}

} // namespace

QString ReminderRequest::signature(const Note& note) {
    if (!note.remindAt)
        return {};
    if (!note.remindRule)
        return QStringLiteral("s.") + QString::number(note.remindAt->toSecsSinceEpoch());
    // Seconds are left out of repeating signatures: a weekly reminder on Sunday at 09:05:40 gives
    // "w.1.9.5", without zero padding.
    const QDateTime local = note.remindAt->toTimeZone(QTimeZone::systemTimeZone());
    const int hour = local.time().hour();
    const int minute = local.time().minute();
    switch (*note.remindRule) {
    case Note::RepeatRule::daily:
        return QStringLiteral("d.") + joined({hour, minute});
    case Note::RepeatRule::weekly:
        return QStringLiteral("w.") + joined({calendarWeekday(local.date()), hour, minute});
    case Note::RepeatRule::monthly:
        return QStringLiteral("m.") + joined({local.date().day(), hour, minute});
    }
    return {};
}

// Without remindAt the result ends in a bare dot and cannot equal a one-shot's identifier.
// ReminderScheduler::deliverLateRequests() relies on this when it reads remindAt after comparing
// identifiers.
QString ReminderRequest::identifierOf(const QUuid& id, const Note& note) {
    return prefix + hexOf(id) + QLatin1Char('.') + signature(note);
}

// Checks the prefix and the 32 digits; whatever follows them is ignored.
std::optional<QUuid> ReminderRequest::noteID(const QString& identifier) {
    if (!identifier.startsWith(prefix) || identifier.size() < prefix.size() + hexDigits)
        return std::nullopt;
    const QString hex = identifier.mid(prefix.size(), hexDigits);
    for (const QChar c : hex) {
        if (!QStringLiteral("0123456789abcdefABCDEF").contains(c))
            return std::nullopt;
    }
    // QUuid::fromString() expects groups of 8, 4, 4, 4 and 12 digits, so the dashes that hexOf()
    // left out are put back.
    const QString dashed = hex.left(8) + QLatin1Char('-') + hex.mid(8, 4) + QLatin1Char('-') +
                           hex.mid(12, 4) + QLatin1Char('-') + hex.mid(16, 4) + QLatin1Char('-') +
                           hex.mid(20);
    const QUuid id = QUuid::fromString(dashed);
    if (id.isNull())
        return std::nullopt;
    return id;
}

// noteID() has already checked the length, so the rest begins right after the digits. The leading
// dot ties the "s" to the start of the signature.
bool ReminderRequest::isOneShot(const QString& identifier) {
    return noteID(identifier) &&
           identifier.mid(prefix.size() + hexDigits).startsWith(QStringLiteral(".s."));
}

QString ReminderRequest::titleOf(const Note& note) {
    if (const auto item = note.titleItem())
        return OutsideText::shown(NoteInline::rendered(item->text), OutsideText::Breaks::mark);
    return Localization::string(QStringLiteral("Reminder"));
}

QString ReminderRequest::bodyOf(const Note& note) {
    QList<NoteItem> items = note.items();
    // The title is taken to be the first item and is dropped here so that it does not show twice.
    if (note.titleItem() && !items.isEmpty())
        items.removeFirst();
    QStringList texts;
    for (const NoteItem& item : items) {
        // What was pasted into a line shows its controls as marks: an override cannot reorder
        // the lines after it in the notification.
        if (!item.text.isEmpty())
            texts.append(OutsideText::shown(item.text, OutsideText::Breaks::mark));
    }
    // Cut after joining, so the separators count towards the limit too.
    return Graphemes::left(texts.join(QStringLiteral(" \u00B7 ")), bodyLimit);
}

ReminderTrigger ReminderRequest::triggerFor(const Note& note, const QDateTime& turn) {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // One-shots and the first turn of a repeat get a full date. For a daily reminder set for 5
    // March 09:30, the turn on 5 March is dated, and the one on 6 March repeats at 9:30.
    if (!note.remindRule || !note.remindAt || turn <= *note.remindAt) {
        const QDateTime local = turn.toTimeZone(zone);
        const int second = local.time().second();
        // Seconds are passed on when they are not zero; without them a turn at 10:22:20 would be
        // recorded as 10:22.
        return ReminderTrigger::dated(local.date().year(), local.date().month(), local.date().day(),
                                      local.time().hour(), local.time().minute(),
                                      second != 0 ? std::optional<int>(second) : std::nullopt);
    }
    // A later turn may be a stand-in (03:00 for a skipped 02:30, the 1st for a 31st); the
    // repeating fields must come from remindAt, or every later turn would move with it.
    const QDateTime first = note.remindAt->toTimeZone(zone);
    const int hour = first.time().hour();
    const int minute = first.time().minute();
    switch (*note.remindRule) {
    case Note::RepeatRule::daily:
        break;
    case Note::RepeatRule::weekly:
        return ReminderTrigger::repeating(hour, minute, calendarWeekday(first.date()));
    case Note::RepeatRule::monthly:
        return ReminderTrigger::repeating(hour, minute, std::nullopt, first.date().day());
    }
    return ReminderTrigger::repeating(hour, minute);
}

// since is the moment of the call, so two requests made for the same turn differ under operator==.
// ReminderScheduler::syncRequests() compares title and body instead.
ReminderRequest ReminderRequest::make(const QUuid& id, const Note& note, const QDateTime& turn) {
    return ReminderRequest{identifierOf(id, note), titleOf(note), bodyOf(note),
                           triggerFor(note, turn), QDateTime::currentDateTimeUtc()};
}

QJsonObject ReminderRequest::toJson() const {
    return QJsonObject{{QStringLiteral("identifier"), identifier},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("body"), body},
                       {QStringLiteral("trigger"), trigger.toJson()},
                       {QStringLiteral("since"), AppleDate::toSeconds(since)}};
}

ReminderRequest ReminderRequest::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        throw DecodeError("Expected a reminder request object.");
    const QJsonObject object = json.toObject();
    const QJsonValue since = object.value(QLatin1String("since"));
    if (!since.isDouble())
        throw DecodeError("Missing or invalid \"since\" in a reminder request.");
    // The values follow the order in which the struct declares its members. A malformed trigger is
    // left to ReminderTrigger::fromJson().
    return ReminderRequest{stringField(object, "identifier"), stringField(object, "title"),
                           stringField(object, "body"),
                           ReminderTrigger::fromJson(object.value(QLatin1String("trigger"))),
                           AppleDate::fromSeconds(since.toDouble())};
}

} // namespace quillane
