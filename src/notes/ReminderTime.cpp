/*
 * Turns typed clock text into a time of day and places that on the system zone's calendar day, so
 * hour and minute are checked before a date is involved.
 */
#include "notes/ReminderTime.h"

#include "core/Note.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>
#include <limits>

namespace quillane {

std::optional<QTime> ReminderTime::parse(const QString& text) {
    static const QRegularExpression integer(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    QList<long long> numbers;
    for (const QString& piece : text.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (integer.match(piece).hasMatch()) {
            bool fits = false;
            const long long number = piece.toLongLong(&fits);
            // A number too big for long long still counts as a piece, so
            // "99999999999999999999:5:30" has three and is refused instead of being read as 5:30.
            // With two pieces the maximum fails the range check.
            numbers.append(fits ? number : std::numeric_limits<long long>::max());
        }
    if (numbers.size() != 2 || numbers[0] < 0 || numbers[0] > 23 || numbers[1] < 0 || numbers[1] > 59)
        return std::nullopt;
    return QTime(int(numbers[0]), int(numbers[1]));
}

QDateTime ReminderTime::on(const QDateTime& day, const QTime& time) {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    return Note::wallClockMoment(day.toTimeZone(zone).date(), time, zone);
}

QString ReminderTime::text(const QDateTime& moment) {
    return QLocale::c().toString(moment.toLocalTime(), QStringLiteral("HH:mm"));
}

QDateTime ReminderTime::nudged(const QDateTime& moment, int minutes) {
    return moment.addSecs(qint64(minutes) * 60);
}

} // namespace quillane
