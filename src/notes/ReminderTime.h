#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace quillane {

// The reminder picker's typed time: read, formed on the reminder's day, and shown.
class ReminderTime {
public:
    // "H:m" in any padding: pieces split at ":", empty pieces and pieces that are no whole
    // integer dropped; exactly two must remain, an hour 0…23 and a minute 0…59.
    static std::optional<QTime> parse(const QString& text);
    // That wall-clock time on the local day of `day` (a time the clocks skip over becomes the
    // end of the gap).
    static QDateTime on(const QDateTime& day, const QTime& time);
    // "HH:mm" on the 24-hour clock, whatever the locale.
    static QString text(const QDateTime& moment);
    // The moment moved by whole minutes, carrying into hours and days.
    static QDateTime nudged(const QDateTime& moment, int minutes);
};

} // namespace quillane
