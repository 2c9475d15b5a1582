#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <optional>

namespace quillane {

// When a pending reminder notification comes due: the local calendar fields that must match,
// read in the user's current time zone at every use. A trigger that does not repeat names one
// dated moment (year, month, day, hour, minute); a repeating one names the hour and minute and,
// for weekly and monthly reminders, the weekday (1 = Sunday) or the day of the month.
struct ReminderTrigger {
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> day;
    std::optional<int> weekday;
    int hour = 0;
    int minute = 0;
    bool repeats = false;
    // A dated trigger keeps the turn's seconds, so that a reminder set with seconds (an
    // imported note) shows when it rings instead of at a minute already past.
    std::optional<int> second;

    bool operator==(const ReminderTrigger&) const = default;

    static ReminderTrigger dated(int year, int month, int day, int hour, int minute,
                                 std::optional<int> second = std::nullopt);
    static ReminderTrigger repeating(int hour, int minute,
                                     std::optional<int> weekday = std::nullopt,
                                     std::optional<int> day = std::nullopt);

    // The first moment strictly after `after` that the trigger matches.
    std::optional<QDateTime> nextFire(const QDateTime& after) const;

    QJsonObject toJson() const;
    // Throws DecodeError for a shape it does not know.
    static ReminderTrigger fromJson(const QJsonValue& json);
};

} // namespace quillane
