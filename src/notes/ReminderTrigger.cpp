/*
 * Finds the next moment that matches a set of calendar fields by filling a Note with them and
 * asking its reminderOccurrence(), so triggers follow the same clock-change handling as notes.
 * dated() and repeating() build the two shapes, and the repeats flag decides which branch
 * nextFire() takes. toJson() and fromJson() carry either shape through JSON, with unset fields
 * left out.
 */
#include "notes/ReminderTrigger.h"

#include "core/DecodeError.h"
#include "core/Note.h"

#include <QDate>
#include <QJsonValue>
#include <QTimeZone>

namespace quillane {

namespace {

// A January day that has the wanted fields: January has no clock change anywhere, so the
// moment is unambiguous. 7 January 2001 was a Sunday.
QDate exampleDay(const ReminderTrigger& trigger) {
    // Weekday 1 gives Sunday 7 January and weekday 7 gives Saturday 13 January, so the whole week
    // stays inside the month.
    if (trigger.weekday)
        return QDate(2001, 1, 6 + *trigger.weekday);
    // January has 31 days, so each possible day of the month keeps its number. A daily trigger has
    // no day and takes the 1st.
    return QDate(2001, 1, trigger.day.value_or(1));
}

std::optional<Note::RepeatRule> ruleOf(const ReminderTrigger& trigger) {
    if (!trigger.repeats)
        return std::nullopt;
    // The weekday is tested before the day, in the same order as in exampleDay(), so the rule and
    // the example date agree even if both are set.
    if (trigger.weekday)
        return Note::RepeatRule::weekly;
    if (trigger.day)
        return Note::RepeatRule::monthly;
    return Note::RepeatRule::daily;
}

std::optional<int> optionalInt(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    // Only a missing key counts as unset; an explicit null is neither undefined nor a number and
    // throws.
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isDouble())
        throw DecodeError(std::string("Invalid \"") + key + "\" in a reminder trigger.");
    return value.toInt();
}

} // namespace

ReminderTrigger ReminderTrigger::dated(int year, int month, int day, int hour, int minute,
                                       std::optional<int> second) {
    ReminderTrigger trigger;
    trigger.year = year;
    trigger.month = month;
    trigger.day = day;
    trigger.hour = hour;
    trigger.minute = minute;
    trigger.second = second;
    return trigger;
}

ReminderTrigger ReminderTrigger::repeating(int hour, int minute, std::optional<int> weekday,
                                           std::optional<int> day) {
    ReminderTrigger trigger;
    trigger.hour = hour;
    trigger.minute = minute;
    trigger.weekday = weekday;
    trigger.day = day;
    trigger.repeats = true;
    return trigger;
}

std::optional<QDateTime> ReminderTrigger::nextFire(const QDateTime& after) const {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!repeats) {
        // Without a full, valid date there is no moment to wait for, so the result is empty.
        if (!year || !month || !day)
            return std::nullopt;
        const QDate date(*year, *month, *day);
        if (!date.isValid())
            return std::nullopt;
        // The day's match of a daily pattern: the calendar's reading of that local time,
        // the first of a repeated hour and the end of a skipped one.
        Note daily;
        daily.remindAt = QDateTime(QDate(2001, 1, 1), QTime(hour, minute), zone);
        daily.remindRule = Note::RepeatRule::daily;
        // The search starts one second before the day begins because turns lie strictly after the
        // given moment; a reminder at 00:00 would otherwise slip to the next day.
        auto moment = daily.reminderOccurrence(date.startOfDay(zone).addSecs(-1));
        // The pattern knows only hour and minute, so seconds go on afterwards: 09:30 with second
        // 20 becomes 09:30:20.
        if (moment && second)
            moment = moment->addSecs(*second);
        return moment && *moment > after ? moment : std::nullopt;
    }
    // The turns of a repeating reminder whose first turn lies long ago are exactly the
    // moments that match these fields.
    Note pattern;
    pattern.remindAt = QDateTime(exampleDay(*this), QTime(hour, minute), zone);
    pattern.remindRule = ruleOf(*this);
    return pattern.reminderOccurrence(after);
}

QJsonObject ReminderTrigger::toJson() const {
    QJsonObject object{{QStringLiteral("hour"), hour},
                       {QStringLiteral("minute"), minute},
                       {QStringLiteral("repeats"), repeats}};
    // Absent keys read back as unset optionals, which keeps a trigger equal to itself after a
    // round trip.
    if (year)
        object.insert(QStringLiteral("year"), *year);
    if (month)
        object.insert(QStringLiteral("month"), *month);
    if (day)
        object.insert(QStringLiteral("day"), *day);
    if (weekday)
        object.insert(QStringLiteral("weekday"), *weekday);
    if (second)
        object.insert(QStringLiteral("second"), *second);
    return object;
}

ReminderTrigger ReminderTrigger::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        throw DecodeError("Expected a reminder trigger object.");
    const QJsonObject object = json.toObject();
    ReminderTrigger trigger;
    const auto hour = optionalInt(object, "hour");
    const auto minute = optionalInt(object, "minute");
    const QJsonValue repeats = object.value(QLatin1String("repeats"));
    // Presence is tested, not value, so midnight with hour 0 and minute 0 is accepted.
    if (!hour || !minute || !repeats.isBool())
        throw DecodeError("Incomplete reminder trigger.");
    trigger.hour = *hour;
    trigger.minute = *minute;
    trigger.repeats = repeats.toBool();
    trigger.year = optionalInt(object, "year");
    trigger.month = optionalInt(object, "month");
    trigger.day = optionalInt(object, "day");
    trigger.weekday = optionalInt(object, "weekday");
    trigger.second = optionalInt(object, "second");
    return trigger;
}

} // namespace quillane
