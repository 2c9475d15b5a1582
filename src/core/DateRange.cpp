/*
 * Widens two moments to whole local days and keeps the bounds in UTC. The label turns them back to
 * local time before it reads a date, since the UTC date can be a different day.
 */
#include "core/DateRange.h"

#include "core/Localization.h"

#include <QLocale>

namespace quillane {

namespace {

QDateTime startOfLocalDay(const QDateTime& date) { return date.toLocalTime().date().startOfDay(); }

} // namespace

DateRange::DateRange(const QDateTime& from, const QDateTime& until) {
    const QDateTime& start = from <= until ? from : until;
    const QDateTime& end = from <= until ? until : from;
    from_ = startOfLocalDay(start).toUTC();
    // Stepping by calendar day, not by 24 hours, keeps the end right when the clocks change. Dec
    // 14 15:00 and Dec 16 09:00 give Dec 14 00:00:00 to Dec 16 23:59:59.
    const QDate nextDay = end.toLocalTime().date().addDays(1);
    until_ = (nextDay.isValid() ? nextDay.startOfDay().addSecs(-1) : end.addSecs(-1)).toUTC();
}

QString DateRange::label() const {
    const QDate first = from_.toLocalTime().date();
    const QDate last = until_.toLocalTime().date();
    if (first == last && first == QDate::currentDate())
        return Localization::string(QStringLiteral("Today"));
    if (first == last)
        return day(from_);
    return day(from_) + QChar(0x2013) + day(until_);
}

QString DateRange::day(const QDateTime& date) {
    const QLocale locale;
    const QDate local = date.toLocalTime().date();
    switch (locale.language()) {
    case QLocale::Chinese:
    case QLocale::Japanese:
        return QStringLiteral("%1月%2日").arg(local.month()).arg(local.day());
    default:
        break;
    }
    const QString month = locale.monthName(local.month(), QLocale::ShortFormat);
    const QString dayNumber = QString::number(local.day());
    // Whether the locale writes the day before the month, as its short date format does.
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    // Only the order of the first "d" and "M" counts: "M/d/yy" gives "Dec 16", "dd/MM/yyyy" gives
    // "16 Dec".
    const bool dayFirst = shortFormat.indexOf(QLatin1Char('d')) < shortFormat.indexOf(QLatin1Char('M'));
    return dayFirst ? dayNumber + QLatin1Char(' ') + month : month + QLatin1Char(' ') + dayNumber;
}

} // namespace quillane
