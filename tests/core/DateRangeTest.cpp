/*
 * Checks how DateRange turns two moments into a span of whole local days and words that span for
 * the user. The fixture fixes the time zone and the default locale, both process-wide, so results
 * don't depend on the machine. Tests build moments from local days, pass them on as UTC, and
 * compare bounds or label text.
 */
#include "core/DateRange.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <ctime>

using namespace quillane;

namespace {

class DateRangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("TZ", "Asia/Tokyo");
        tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // The locale test leaves Chinese as the default; without this reset, later tests in the
    // process would format by it.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Tokyo is nine hours ahead, so noon on Jan 5 becomes 03:00 UTC, while local midnight falls on
    // Jan 4 at 15:00 UTC.
    static QDateTime local(const QDate& day, const QTime& time = QTime(12, 0)) {
        return QDateTime(day, time).toUTC();
    }
};

} // namespace

TEST_F(DateRangeTest, WholeLocalDaysWhateverTheOrder) {
    const QDateTime early = local(QDate(2026, 1, 5), QTime(23, 59, 59));
    const QDateTime late = local(QDate(2026, 1, 7), QTime(0, 0, 1));
    const DateRange inOrder(early, late);
    EXPECT_EQ(inOrder, DateRange(late, early));
    EXPECT_EQ(inOrder.from(), local(QDate(2026, 1, 5), QTime(0, 0)));
    EXPECT_EQ(inOrder.until(), local(QDate(2026, 1, 7), QTime(23, 59, 59)));
    // Stored and read back in the same time zone, a range stays as it was.
    EXPECT_EQ(DateRange(inOrder.from(), inOrder.until()), inOrder);
}

TEST_F(DateRangeTest, Labels) {
    const QDate today = QDate::currentDate();
    // Swapped ends are put in order, and a span across New Year names no year.
    const struct {
        QDate first;
        QDate last;
        QString label;
    } cases[] = {
        {today, today, QStringLiteral("Today")},
        {QDate(2026, 3, 8), QDate(2026, 3, 8), QStringLiteral("Mar 8")},
        {QDate(2026, 3, 8), QDate(2026, 3, 6), QStringLiteral("Mar 6\u2013Mar 8")},
        {QDate(2025, 12, 31), QDate(2026, 1, 2), QStringLiteral("Dec 31\u2013Jan 2")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateRange(local(c.first), local(c.last)).label(), c.label)
            << c.first.toString(Qt::ISODate).toStdString();
}

TEST_F(DateRangeTest, TheDayTextFollowsTheLocale) {
    const QDateTime day = local(QDate(2026, 3, 8));
    const struct {
        QLocale locale;
        QString text;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("Mar 8")},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("8 Mar")},
        {QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("3月8日")},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(DateRange::day(day), c.text) << c.locale.name().toStdString();
    }
}
