/*
 * Checks at which moments a note's reminder rings. reminderOccurrence gives the next turn after a
 * moment and lastOccurrence the latest one that is not after it. Repeating turns keep the
 * wall-clock time that remindAt has in the system zone, so their UTC time moves when the clocks
 * change. The fixture therefore sets the zone of the process before each test and puts it back
 * afterwards. All moments in the tables are given in UTC, and expectNext and expectLast build a
 * note from a row and ask it.
 */
#include "core/Note.h"

#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>

// GCC 12 reports fields left out of a designated initializer even though they have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace quillane;
using Rule = Note::RepeatRule;

namespace {

// Reminder turns follow the user's zone; these run in Berlin, whose clocks in 2026 go
// forward on 29 March at 02:00 (to 03:00) and back on 25 October at 03:00 (to 02:00).
class NoteReminder : public ::testing::Test {
protected:
    void SetUp() override {
        // qgetenv gives an empty array both for an unset and for an empty variable, so whether it
        // was set is remembered separately.
        hadZone_ = qEnvironmentVariableIsSet("TZ");
        savedZone_ = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // The C library reads TZ again here; changing the variable alone need not change the zone
        // in force.
        tzset();
        // Stops the test when the zone did not take effect, as every expected time would be off.
        // TearDown still runs after that.
        ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
    }
    void TearDown() override {
        // An empty TZ is not the same as none, so an unset variable is removed again rather than
        // set to nothing.
        if (hadZone_)
            qputenv("TZ", savedZone_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool hadZone_ = false;
    QByteArray savedZone_;
};

// Fixed to UTC so that the expected moments do not depend on the zone being tested.
QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// One table row, used for both questions; what names the case in the failure message.
struct Turn {
    const char* what;
    // Without a time there is no turn, even when a rule is set.
    std::optional<QDateTime> remindAt;
    // No rule means a one-shot reminder.
    std::optional<Rule> rule;
    QDateTime asked;
    std::optional<QDateTime> expected;
};

void expectNext(const Turn& c) {
    const Note note{.remindAt = c.remindAt, .remindRule = c.rule};
    // On a failure, a missing turn prints as an empty string after "got", since the default
    // QDateTime is invalid.
    EXPECT_EQ(note.reminderOccurrence(c.asked), c.expected)
        << c.what << ": got " << note.reminderOccurrence(c.asked).value_or(QDateTime()).toString(Qt::ISODate).toStdString();
}

void expectLast(const Turn& c) {
    const Note note{.remindAt = c.remindAt, .remindRule = c.rule};
    EXPECT_EQ(note.lastOccurrence(c.asked), c.expected)
        << c.what << ": got " << note.lastOccurrence(c.asked).value_or(QDateTime()).toString(Qt::ISODate).toStdString();
}

// Daily at 09:30 Berlin summer time (07:30 UTC), first set on 1 June.
const QDateTime dailyFromJune = utc(2026, 6, 1, 7, 30);
// Daily at 02:30, set in winter (01:30 UTC).
const QDateTime dailyAtHalfPastTwo = utc(2026, 3, 20, 1, 30);
// Monthly on the 31st at 09:00, set on 31 March (summer time, 07:00 UTC).
const QDateTime monthlyOn31st = utc(2026, 3, 31, 7, 0);
// Weekly on Mondays at 18:00, set on Monday 5 January (winter, 17:00 UTC).
const QDateTime weeklyOnMonday = utc(2026, 1, 5, 17, 0);

} // namespace

// A turn must lie strictly after the moment asked about, except that a one-shot gives its time
// even when it has passed. On 29 March 02:30 does not exist and the turn moves to 03:00, which is
// 01:00 UTC; the day after, it is back at 02:30, now 00:30 UTC. On 25 October 02:30 comes twice
// and only the first, 00:30 UTC, counts. A missing 31st turns at the next local midnight: 1 May
// 00:00 is 22:00 UTC on 30 April, and 1 December 00:00 is 23:00 UTC.
TEST_F(NoteReminder, NextTurn) {
    const Turn cases[] = {
        {"no reminder", std::nullopt, std::nullopt, utc(2026, 6, 1, 0, 0), std::nullopt},
        {"one-shot in the past still gives its time", utc(2026, 6, 1, 7, 0), std::nullopt,
         utc(2026, 6, 2, 0, 0), utc(2026, 6, 1, 7, 0)},
        {"repeating, first turn still ahead: the first turn, not today's", utc(2026, 6, 9, 7, 30), Rule::daily,
         utc(2026, 6, 8, 6, 0), utc(2026, 6, 9, 7, 30)},
        {"daily, asked exactly at a turn: the next day", dailyFromJune, Rule::daily, utc(2026, 6, 8, 7, 30),
         utc(2026, 6, 9, 7, 30)},
        {"daily, the skipped 02:30 rings at 03:00", dailyAtHalfPastTwo, Rule::daily, utc(2026, 3, 28, 2, 0),
         utc(2026, 3, 29, 1, 0)},
        {"daily, after the skipped night: 02:30 summer time", dailyAtHalfPastTwo, Rule::daily,
         utc(2026, 3, 29, 1, 0), utc(2026, 3, 30, 0, 30)},
        {"daily, the repeated 02:30 rings at the first", dailyAtHalfPastTwo, Rule::daily,
         utc(2026, 10, 24, 12, 0), utc(2026, 10, 25, 0, 30)},
        {"daily, never at the second of the repeated 02:30", dailyAtHalfPastTwo, Rule::daily,
         utc(2026, 10, 25, 0, 30), utc(2026, 10, 26, 1, 30)},
        {"weekly keeps Monday 18:00 across the clock change", weeklyOnMonday, Rule::weekly,
         utc(2026, 4, 1, 12, 0), utc(2026, 4, 6, 16, 0)},
        {"weekly, asked on the Monday after the turn", weeklyOnMonday, Rule::weekly, utc(2026, 4, 6, 16, 1),
         utc(2026, 4, 13, 16, 0)},
        // A month without the 31st turns at the start of the following 1st (local midnight).
        {"monthly on the 31st in April turns at the start of 1 May", monthlyOn31st, Rule::monthly,
         utc(2026, 4, 10, 0, 0), utc(2026, 4, 30, 22, 0)},
        {"monthly on the 31st after the 1 May turn is 31 May", monthlyOn31st, Rule::monthly,
         utc(2026, 4, 30, 22, 0), utc(2026, 5, 31, 7, 0)},
        {"monthly on the 31st in June turns at the start of 1 July", monthlyOn31st, Rule::monthly,
         utc(2026, 5, 31, 7, 0), utc(2026, 6, 30, 22, 0)},
        {"monthly on the 31st in winter time turns at the start of 1 December", monthlyOn31st,
         Rule::monthly, utc(2026, 11, 1, 0, 0), utc(2026, 11, 30, 23, 0)},
        {"monthly on the 31st in December keeps its time", monthlyOn31st, Rule::monthly,
         utc(2026, 12, 1, 0, 0), utc(2026, 12, 31, 8, 0)},
    };
    for (const Turn& c : cases)
        expectNext(c);
}

// Here the moment itself counts: asked at 07:30 the daily reminder gives 07:30 of that day, where
// the next turn would be tomorrow's. Nothing comes before the first turn. The midnight that
// replaces a missing 31st is a full turn, so 21:59 UTC on 30 April, one minute before it, still
// gives 31 March.
TEST_F(NoteReminder, LatestTurn) {
    const Turn cases[] = {
        {"no reminder", std::nullopt, Rule::daily, utc(2026, 6, 1, 0, 0), std::nullopt},
        {"one-shot passed", utc(2026, 6, 1, 7, 0), std::nullopt, utc(2026, 6, 1, 7, 10), utc(2026, 6, 1, 7, 0)},
        {"one-shot exactly now", utc(2026, 6, 1, 7, 0), std::nullopt, utc(2026, 6, 1, 7, 0), utc(2026, 6, 1, 7, 0)},
        {"one-shot ahead", utc(2026, 6, 1, 7, 0), std::nullopt, utc(2026, 6, 1, 6, 59), std::nullopt},
        {"repeating, first turn ahead", utc(2026, 6, 9, 7, 30), Rule::daily, utc(2026, 6, 8, 6, 0), std::nullopt},
        {"daily, exactly at a turn includes it", dailyFromJune, Rule::daily, utc(2026, 6, 8, 7, 30),
         utc(2026, 6, 8, 7, 30)},
        {"daily, a second before a turn: the day before", dailyFromJune, Rule::daily, utc(2026, 6, 8, 7, 29, 59),
         utc(2026, 6, 7, 7, 30)},
        {"daily, the first turn itself", dailyFromJune, Rule::daily, utc(2026, 6, 1, 7, 30), utc(2026, 6, 1, 7, 30)},
        {"daily, the skipped night's turn is 03:00", dailyAtHalfPastTwo, Rule::daily, utc(2026, 3, 29, 10, 0),
         utc(2026, 3, 29, 1, 0)},
        {"daily, the first of the repeated 02:30", dailyAtHalfPastTwo, Rule::daily, utc(2026, 10, 25, 1, 45),
         utc(2026, 10, 25, 0, 30)},
        {"weekly", weeklyOnMonday, Rule::weekly, utc(2026, 4, 9, 12, 0), utc(2026, 4, 6, 16, 0)},
        {"monthly on the 31st before mid-May is the 1 May stand-in", monthlyOn31st, Rule::monthly,
         utc(2026, 5, 15, 0, 0), utc(2026, 4, 30, 22, 0)},
        {"monthly on the 31st before 1 May is 31 March", monthlyOn31st, Rule::monthly,
         utc(2026, 4, 30, 21, 59), utc(2026, 3, 31, 7, 0)},
        {"monthly never before its first turn", monthlyOn31st, Rule::monthly, utc(2026, 3, 31, 6, 59),
         std::nullopt},
    };
    for (const Turn& c : cases)
        expectLast(c);
}

TEST_F(NoteReminder, TurnsKeepTheWallClockOfTheCurrentZone) {
    // The same moment read in another zone rings at that zone's wall-clock time.
    const Note note{.remindAt = utc(2026, 6, 1, 7, 30), .remindRule = Rule::daily};
    // The zone changes after the note was made, so a zone fixed at creation would show. TearDown
    // puts the earlier value back.
    qputenv("TZ", "America/New_York");
    tzset();
    // 12:00 UTC on 1 November is 07:00 in New York, past that day's 03:30 turn. The next one falls
    // on 2 November in winter time, where 03:30 is 08:30 UTC.
    ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("America/New_York"));
    // 07:30 UTC is 03:30 in New York in June; New York's clocks go back on 1 November.
    EXPECT_EQ(note.reminderOccurrence(utc(2026, 11, 1, 12, 0)), utc(2026, 11, 2, 8, 30));
}
