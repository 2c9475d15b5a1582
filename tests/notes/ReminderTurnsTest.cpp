/*
 * Checks the calendar arithmetic behind reminders: which turn of a note comes next, which was the
 * latest, when a trigger fires, and how a turn is worded. Cases are tables of Berlin wall times
 * turned into UTC; where the clocks change, expected instants are given in UTC directly, because a
 * wall time may then be missing or occur twice. Note works out turns from remindAt and its rule,
 * ReminderTrigger from its stored fields alone, and NoteReminder puts the result into words. The
 * fixture fixes the zone but not the language, so tests that check wording set it themselves.
 */
#include "core/Localization.h"
#include "core/Note.h"
#include "notes/NoteReminder.h"
#include "notes/ReminderTrigger.h"

#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Every case reads the calendar of one zone with clock changes (29 March 2026 02:00 -> 03:00,
// 25 October 2026 03:00 -> 02:00).
class BerlinCalendar : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        // Makes sure Qt has picked up the zone as well. If it had not, the cases would fail one by
        // one with shifted hours and hide the cause.
        ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
    }
};

const QTimeZone berlin("Europe/Berlin");

QDateTime local(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), berlin).toUTC();
}

QDateTime utc(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

Note reminder(std::optional<QDateTime> at, std::optional<Note::RepeatRule> rule = std::nullopt) {
    Note note;
    note.text = QStringLiteral("Call");
    note.remindAt = at;
    note.remindRule = rule;
    return note;
}

// Gives both sides one readable form, so a missing date compares and prints as "none".
// Milliseconds are lost here, but the tables hold whole seconds.
std::string shown(const std::optional<QDateTime>& date) {
    return date ? date->toUTC().toString(Qt::ISODate).toStdString() : std::string("none");
}

constexpr auto daily = Note::RepeatRule::daily;
constexpr auto weekly = Note::RepeatRule::weekly;
constexpr auto monthly = Note::RepeatRule::monthly;

} // namespace

TEST_F(BerlinCalendar, NextAndLatestTurns) {
    // A one-shot returns its own time as next even when past. For repeating notes next is strictly
    // after the asked instant and last is at or before it, so 9:30 asked at 9:30 gives tomorrow
    // and today. On 29 March 02:30 does not exist and the turn moves to 03:00, 01:00 UTC. On 25
    // October 02:30 comes at 00:30 and 01:30 UTC and only the first counts, even when asked at
    // 01:45.
    const struct {
        const char* name;
        Note note;
        QDateTime asked;
        std::optional<QDateTime> next;
        std::optional<QDateTime> last;
    } cases[] = {
        {"one-shot ten minutes past", reminder(local(2026, 3, 5, 9, 30)), local(2026, 3, 5, 9, 40),
         local(2026, 3, 5, 9, 30), local(2026, 3, 5, 9, 30)},
        {"one-shot ahead", reminder(local(2026, 3, 5, 10, 0)), local(2026, 3, 5, 9, 40),
         local(2026, 3, 5, 10, 0), std::nullopt},
        {"daily first turn tomorrow", reminder(local(2026, 3, 6, 9, 30), daily),
         local(2026, 3, 5, 8, 0), local(2026, 3, 6, 9, 30), std::nullopt},
        {"daily asked at the turn", reminder(local(2026, 2, 26, 9, 30), daily),
         local(2026, 3, 5, 9, 30), local(2026, 3, 6, 9, 30), local(2026, 3, 5, 9, 30)},
        {"daily asked a second before", reminder(local(2026, 2, 26, 9, 30), daily),
         local(2026, 3, 5, 9, 29, 59), local(2026, 3, 5, 9, 30), local(2026, 3, 4, 9, 30)},
        {"weekly on Mondays", reminder(local(2026, 3, 2, 18, 0), weekly), local(2026, 3, 4, 12, 0),
         local(2026, 3, 9, 18, 0), local(2026, 3, 2, 18, 0)},
        {"daily 02:30 on the night the clocks go forward",
         reminder(local(2026, 3, 20, 2, 30), daily), local(2026, 3, 28, 12, 0),
         utc(2026, 3, 29, 1, 0), local(2026, 3, 28, 2, 30)},
        {"daily 02:30 the night after", reminder(local(2026, 3, 20, 2, 30), daily),
         utc(2026, 3, 29, 1, 0), utc(2026, 3, 30, 0, 30), utc(2026, 3, 29, 1, 0)},
        {"daily 02:30 on the night the clocks go back", reminder(local(2026, 10, 20, 2, 30), daily),
         local(2026, 10, 24, 12, 0), utc(2026, 10, 25, 0, 30), local(2026, 10, 24, 2, 30)},
        {"latest turn in the repeated hour is the first one",
         reminder(local(2026, 10, 20, 2, 30), daily), utc(2026, 10, 25, 1, 45),
         utc(2026, 10, 26, 1, 30), utc(2026, 10, 25, 0, 30)},
        {"no reminder", reminder(std::nullopt), local(2026, 3, 5, 9, 0), std::nullopt,
         std::nullopt},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(shown(item.note.reminderOccurrence(item.asked)), shown(item.next)) << item.name;
        EXPECT_EQ(shown(item.note.lastOccurrence(item.asked)), shown(item.last)) << item.name;
    }
}

// A month without the day has its stand-in turn at the start of the next month's 1st.
TEST_F(BerlinCalendar, MonthlyOnThe31stTurnsAtTheFirstOfTheMonthAfterAShortOne) {
    const Note note = reminder(local(2026, 1, 31, 9, 30), monthly);
    // April has no 31st, so its turn is 1 May at 00:00, and May then has two turns, the substitute
    // and its own on the 31st. Asking exactly at the substitute must move on to 31 May, or the
    // same turn would come back again and again.
    const struct {
        const char* name;
        QDateTime asked;
        std::optional<QDateTime> next;
        std::optional<QDateTime> last;
    } cases[] = {
        {"asked in April", local(2026, 4, 10, 12, 0), local(2026, 5, 1, 0, 0),
         local(2026, 3, 31, 9, 30)},
        {"asked at the stand-in", local(2026, 5, 1, 0, 0), local(2026, 5, 31, 9, 30),
         local(2026, 5, 1, 0, 0)},
        {"February", local(2026, 2, 10, 12, 0), local(2026, 3, 1, 0, 0), local(2026, 1, 31, 9, 30)},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(shown(note.reminderOccurrence(item.asked)), shown(item.next)) << item.name;
        EXPECT_EQ(shown(note.lastOccurrence(item.asked)), shown(item.last)) << item.name;
    }
}

TEST_F(BerlinCalendar, RepeatingTriggerFiresOnItsOwnFieldsThroughClockChanges) {
    // The fire time is strictly after the given instant, so a dated trigger asked at its own
    // minute has none left, while one with 25 seconds still fires. Weekday 1 is Sunday, here 8
    // March. The last row starts from 03:00 on the short night and must find 02:30 summer time the
    // next day, 00:30 UTC, not 03:00 again.
    const struct {
        const char* name;
        ReminderTrigger trigger;
        QDateTime after;
        std::optional<QDateTime> fire;
    } cases[] = {
        {"dated", ReminderTrigger::dated(2026, 3, 5, 9, 30), local(2026, 3, 1, 0, 0),
         local(2026, 3, 5, 9, 30)},
        {"dated with seconds", ReminderTrigger::dated(2026, 3, 5, 9, 30, 25),
         local(2026, 3, 5, 9, 30), local(2026, 3, 5, 9, 30).addSecs(25)},
        {"dated and past", ReminderTrigger::dated(2026, 3, 5, 9, 30), local(2026, 3, 5, 9, 30),
         std::nullopt},
        {"daily", ReminderTrigger::repeating(9, 5), local(2026, 3, 5, 9, 5),
         local(2026, 3, 6, 9, 5)},
        {"weekly on Sundays", ReminderTrigger::repeating(18, 0, 1), local(2026, 3, 5, 12, 0),
         local(2026, 3, 8, 18, 0)},
        {"monthly on the 15th", ReminderTrigger::repeating(7, 45, std::nullopt, 15),
         local(2026, 3, 20, 12, 0), local(2026, 4, 15, 7, 45)},
        {"daily 02:30 keeps 02:30 after the gap", ReminderTrigger::repeating(2, 30),
         utc(2026, 3, 29, 1, 0), utc(2026, 3, 30, 0, 30)},
    };
    for (const auto& item : cases)
        EXPECT_EQ(shown(item.trigger.nextFire(item.after)), shown(item.fire)) << item.name;
}

TEST_F(BerlinCalendar, SummaryAndCaptionFollowAppLanguageAndSystemLocale) {
    const QDateTime monday = local(2026, 3, 2, 18, 0);
    const struct {
        Localization::Language language;
        const char* locale;
        std::optional<Note::RepeatRule> rule;
        QString expected;
    } cases[] = {
        {Localization::Language::english, "en_US", std::nullopt,
         QStringLiteral("Mar 2, 6:00\u202FPM")},
        {Localization::Language::english, "en_US", daily, QStringLiteral("Every day 6:00\u202FPM")},
        {Localization::Language::english, "en_US", weekly,
         QStringLiteral("Every week Mon 6:00\u202FPM")},
        {Localization::Language::english, "en_US", monthly,
         QStringLiteral("Every month 2, 6:00\u202FPM")},
        {Localization::Language::zhHans, "zh_CN", std::nullopt, QStringLiteral("3月2日 18:00")},
        {Localization::Language::zhHans, "zh_CN", daily, QStringLiteral("每天 18:00")},
        {Localization::Language::zhHans, "zh_CN", weekly, QStringLiteral("每周 周一18:00")},
        {Localization::Language::zhHans, "zh_CN", monthly, QStringLiteral("每月 2日 18:00")},
        // The words follow the app language, the date the system locale.
        {Localization::Language::zhHans, "en_US", weekly, QStringLiteral("每周 Mon 6:00\u202FPM")},
    };
    for (const auto& item : cases) {
        // The language is shared by the whole process, so it is set for each row; the locale is
        // passed as an argument and needs no such care.
        Localization::setLanguage(item.language);
        EXPECT_EQ(
            NoteReminder::reminderSummary(monday, item.rule, QLocale(QLatin1String(item.locale))),
            item.expected)
            << item.locale;
    }
    // Without a date there is nothing to sum up, even if a rule is given.
    EXPECT_EQ(NoteReminder::reminderSummary(std::nullopt, daily, QLocale(QStringLiteral("en_US"))),
              std::nullopt);
}

TEST_F(BerlinCalendar, CaptionNamesTheComingTurnAsADate) {
    // Needed because the language outlives a test: the last row of the summary test leaves it at
    // Chinese.
    Localization::setLanguage(Localization::Language::english);
    const QLocale english(QStringLiteral("en_US"));
    // Ten minutes after 9:30, so the one-shot is past but still shown, and the daily note has had
    // today's turn and must name 6 March.
    const QDateTime now = local(2026, 3, 5, 9, 40);
    const struct {
        const char* name;
        Note note;
        std::optional<QString> caption;
    } cases[] = {
        {"one-shot past still shows its time", reminder(local(2026, 3, 5, 9, 30)),
         QStringLiteral("Next Mar 5, 9:30\u202FAM")},
        {"repeating shows the next date, not the rule", reminder(local(2026, 2, 26, 9, 30), daily),
         QStringLiteral("Next Mar 6, 9:30\u202FAM")},
        {"no reminder", reminder(std::nullopt), std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(NoteReminder::reminderCaption(item.note, now, english), item.caption)
            << item.name;

    Localization::setLanguage(Localization::Language::zhHans);
    // The same past one-shot in the other language: both the word and the date change, and the
    // hour is written with a leading zero, 09:30.
    EXPECT_EQ(NoteReminder::reminderCaption(reminder(local(2026, 3, 5, 9, 30)), now,
                                            QLocale(QStringLiteral("zh_CN"))),
              QStringLiteral("下次 3月5日 09:30"));
}
