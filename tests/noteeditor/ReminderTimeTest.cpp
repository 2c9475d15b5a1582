// The reminder picker's typed time and its nudges.
#include "notes/ReminderTime.h"

#include <gtest/gtest.h>

using namespace quillane;

// Checks how typed text becomes a time and how times are shifted, shown and replaced. Two usable
// numbers are needed: "9:x:05" still has 9 and 5, while "9:05:30" has three and "905" one. Both
// must also be in range, so 24:00 and 9:60 give nothing.
TEST(ReminderTime, typed_times_read_as_hour_and_minute_or_not_at_all) {
    const std::pair<const char*, std::optional<QTime>> cases[] = {
        {"9:05", QTime(9, 5)},  {"09:05", QTime(9, 5)}, {"9:5", QTime(9, 5)},   {"+9:5", QTime(9, 5)},
        {":9:5:", QTime(9, 5)}, {"9::5", QTime(9, 5)},  {"9:x:05", QTime(9, 5)}, {"0:00", QTime(0, 0)},
        {"23:59", QTime(23, 59)}, {"9:05:30", std::nullopt}, {"905", std::nullopt}, {"9.05", std::nullopt},
        {"24:00", std::nullopt}, {"9:60", std::nullopt}, {"-1:30", std::nullopt}, {" 9:05", std::nullopt},
        {"99999999999999999999:5", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, time] : cases)
        EXPECT_EQ(ReminderTime::parse(QString::fromUtf8(text)), time) << text;
}

TEST(ReminderTime, nudges_carry_across_midnight_and_show_on_the_24_hour_clock) {
    // With local time pinned to UTC, the LocalTime checks below come out the same in whatever zone
    // the machine is.
    qputenv("TZ", "UTC");
    const QDateTime late(QDate(2026, 3, 10), QTime(23, 58), Qt::UTC);
    // 23:58 plus 5 minutes is 0:03 on the next day, so the date has to move along with the time.
    EXPECT_EQ(ReminderTime::nudged(late, 5), QDateTime(QDate(2026, 3, 11), QTime(0, 3), Qt::UTC));
    const QDateTime early(QDate(2026, 3, 10), QTime(0, 2), Qt::UTC);
    EXPECT_EQ(ReminderTime::nudged(early, -5), QDateTime(QDate(2026, 3, 9), QTime(23, 57), Qt::UTC));
    EXPECT_EQ(ReminderTime::text(QDateTime(QDate(2026, 3, 10), QTime(21, 5), Qt::LocalTime)), "21:05");
    EXPECT_EQ(ReminderTime::on(QDateTime(QDate(2026, 3, 10), QTime(8, 0), Qt::LocalTime), QTime(7, 5)),
              QDateTime(QDate(2026, 3, 10), QTime(7, 5), Qt::LocalTime));
}
