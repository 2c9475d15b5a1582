/*
 * Checks how a note becomes a notification request: an identifier carrying the note's id and
 * schedule, a title and body taken from its text, a trigger for one turn, and a JSON form that
 * reads back equal. The cases sit in tables that are fed to ReminderRequest's static methods.
 * Dates are built as Berlin wall times but passed on in UTC, so the hours, weekdays and month days
 * in the results have to come from a conversion to the process's time zone. The fixture sets that
 * zone and the app language; the tests that depend on neither run without it.
 */
#include "notes/ReminderRequest.h"
#include "core/Localization.h"

#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

class BerlinRequests : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("TZ", "Europe/Berlin");
        // qputenv() changes only the environment; tzset() makes the C library read TZ again, so
        // that a zone cached earlier in the process does not stay in use.
        tzset();
        Localization::setLanguage(Localization::Language::english);
    }
};

const QTimeZone berlin("Europe/Berlin");
const QUuid noteId = QUuid::fromString(QStringLiteral("6e1f0b1c-2d3e-4f50-8a9b-0c1d2e3f4a5b"));

// Names its zone outright instead of relying on TZ, so the expected instants do not move with the
// process's zone: local(2026, 3, 5, 9, 5) is 08:05 UTC.
QDateTime local(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), berlin).toUTC();
}

Note withText(const QString& text) {
    Note note;
    note.text = text;
    return note;
}

Note reminder(const QDateTime& at, std::optional<Note::RepeatRule> rule) {
    Note note;
    note.text = QStringLiteral("x");
    note.remindAt = at;
    note.remindRule = rule;
    return note;
}

} // namespace

TEST_F(BerlinRequests, IdentifierNamesTheNoteAndTheSchedule) {
    // 1772699400 is 5 March 2026, 08:30 UTC; the extra 900 ms must be cut off, not rounded up to
    // the next second. Repeating schedules hold wall-clock fields without leading zeros. Weekdays
    // count from Sunday as 1, so Monday 2 March gives w.2.18.0.
    const struct {
        Note note;
        QString identifier;
    } cases[] = {
        {reminder(QDateTime::fromSecsSinceEpoch(1772699400, Qt::UTC).addMSecs(900), std::nullopt),
         QStringLiteral("note.6E1F0B1C2D3E4F508A9B0C1D2E3F4A5B.s.1772699400")},
        {reminder(local(2026, 3, 5, 9, 5), Note::RepeatRule::daily),
         QStringLiteral("note.6E1F0B1C2D3E4F508A9B0C1D2E3F4A5B.d.9.5")},
        {reminder(local(2026, 3, 2, 18, 0), Note::RepeatRule::weekly),
         QStringLiteral("note.6E1F0B1C2D3E4F508A9B0C1D2E3F4A5B.w.2.18.0")},
        {reminder(local(2026, 1, 31, 9, 30), Note::RepeatRule::monthly),
         QStringLiteral("note.6E1F0B1C2D3E4F508A9B0C1D2E3F4A5B.m.31.9.30")},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(ReminderRequest::identifierOf(noteId, item.note), item.identifier);
        EXPECT_EQ(ReminderRequest::noteID(item.identifier), noteId);
    }
    EXPECT_TRUE(ReminderRequest::isOneShot(cases[0].identifier));
    EXPECT_FALSE(ReminderRequest::isOneShot(cases[1].identifier));
}

TEST(ReminderRequestNoteID, OnlyWellFormedIdentifiersNameANote) {
    // An id is exactly 32 hex digits without dashes after "note.", so 31 digits, a dashed UUID or
    // the letter Z yield nothing. The schedule part may be absent, as the second row shows.
    const struct {
        QString identifier;
        bool names;
    } cases[] = {
        {QStringLiteral("note.6E1F0B1C2D3E4F508A9B0C1D2E3F4A5B.d.9.5"), true},
        {QStringLiteral("note.6E1F0B1C2D3E4F508A9B0C1D2E3F4A5B"), true},
        {QStringLiteral("note.6E1F0B1C2D3E4F508A9B0C1D2E3F4A5"), false},
        {QStringLiteral("task.6E1F0B1C2D3E4F508A9B0C1D2E3F4A5B.d.9.5"), false},
        {QStringLiteral("note.6E1F0B1C-2D3E-4F50-8A9B-0C1D2E3F4A5B"), false},
        {QStringLiteral("note.ZZ1F0B1C2D3E4F508A9B0C1D2E3F4A5B.d.9.5"), false},
        {QString(), false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(ReminderRequest::noteID(item.identifier).has_value(), item.names)
            << item.identifier.toStdString();
}

TEST_F(BerlinRequests, TitleAndBodyComeFromTheNotesLines) {
    // The thumb and its skin tone are two code points and four UTF-16 units but one visible
    // character. A cut at 120 characters therefore keeps 60 + 1 + 59, which is 123 QChars;
    // counting QChars would keep fewer letters, and a cut inside the pair would spoil the emoji.
    const QString longLine =
        QString(60, u'a') + QStringLiteral("\U0001F44D\U0001F3FD") + QString(70, u'b');
    const QString dot = QStringLiteral(" \u00B7 ");
    // Bold marks go from the title but stay in the body, while bullets and checkboxes are stripped
    // from body lines. U+202E would make the text after it run right to left, so "fdp.exe" would
    // read as "exe.pdf"; it becomes U+FFFD, as do the bell and U+202C.
    const struct {
        const char* name;
        QString text;
        QString title;
        QString body;
    } cases[] = {
        {"title without bold marks, empty lines left out",
         QStringLiteral("**Stand-up** at ten\n- [ ] notes\n\n- **slides**"),
         QStringLiteral("Stand-up at ten"), QStringLiteral("notes") + dot + QStringLiteral("**slides**")},
        {"list first: the word Reminder", QStringLiteral("- [ ] milk\n- eggs"),
         QStringLiteral("Reminder"), QStringLiteral("milk") + dot + QStringLiteral("eggs")},
        {"voice-only note", QString(), QString(), QString()},
        {"body cut to 120 characters", QStringLiteral("Long\n") + longLine, QStringLiteral("Long"),
         QString(60, u'a') + QStringLiteral("\U0001F44D\U0001F3FD") + QString(59, u'b')},
        {"direction and control characters shown as marks",
         QStringLiteral("Pay\u202Ebill\u0007\n- invoice\u202Efdp.exe\u202C done\n- next"),
         QStringLiteral("Pay\uFFFDbill\uFFFD"),
         QStringLiteral("invoice\uFFFDfdp.exe\uFFFD done") + dot + QStringLiteral("next")},
    };
    for (const auto& item : cases) {
        const Note note = withText(item.text);
        EXPECT_EQ(ReminderRequest::titleOf(note), item.title) << item.name;
        EXPECT_EQ(ReminderRequest::bodyOf(note), item.body) << item.name;
    }
}

TEST_F(BerlinRequests, TriggerIsDatedForTheFirstTurnAndRepeatsOnRemindAtsOwnFields) {
    // The turn decides the kind of trigger: a turn equal to remindAt is dated, a later one
    // repeats. Repeating fields come from remindAt, not from the turn. April has no 31st, so that
    // turn falls on 1 May at 00:00, yet the trigger must still say day 31 at 9:30, or the
    // following months would ring on the wrong day.
    const struct {
        const char* name;
        Note note;
        QDateTime turn;
        ReminderTrigger trigger;
    } cases[] = {
        {"one-shot", reminder(local(2026, 3, 5, 9, 30), std::nullopt), local(2026, 3, 5, 9, 30),
         ReminderTrigger::dated(2026, 3, 5, 9, 30)},
        {"one-shot set with seconds keeps them",
         reminder(local(2026, 3, 5, 9, 30).addSecs(25), std::nullopt),
         local(2026, 3, 5, 9, 30).addSecs(25), ReminderTrigger::dated(2026, 3, 5, 9, 30, 25)},
        {"first turn of a daily reminder",
         reminder(local(2026, 3, 6, 9, 30), Note::RepeatRule::daily), local(2026, 3, 6, 9, 30),
         ReminderTrigger::dated(2026, 3, 6, 9, 30)},
        {"later weekly turn", reminder(local(2026, 3, 2, 18, 0), Note::RepeatRule::weekly),
         local(2026, 3, 9, 18, 0), ReminderTrigger::repeating(18, 0, 2)},
        {"skipped 02:30 stands in as 03:00, the trigger keeps 02:30",
         reminder(local(2026, 3, 20, 2, 30), Note::RepeatRule::daily),
         QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC), ReminderTrigger::repeating(2, 30)},
        {"a turn on the 1st for the 31st, the trigger keeps the 31st",
         reminder(local(2026, 1, 31, 9, 30), Note::RepeatRule::monthly), local(2026, 5, 1, 0, 0),
         ReminderTrigger::repeating(9, 30, std::nullopt, 31)},
    };
    for (const auto& item : cases)
        EXPECT_EQ(ReminderRequest::triggerFor(item.note, item.turn).toJson(), item.trigger.toJson())
            << item.name;
}

TEST(ReminderRequestJson, RoundTripsAndRejectsBrokenShapes) {
    const ReminderRequest request{QStringLiteral("note.6E1F0B1C2D3E4F508A9B0C1D2E3F4A5B.w.2.18.0"),
                                  QStringLiteral("Title"), QStringLiteral("Body"),
                                  ReminderTrigger::repeating(18, 0, 2),
                                  QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC)};
    EXPECT_EQ(ReminderRequest::fromJson(request.toJson()), request);
    // A fresh copy is taken for each key, so exactly one is missing at a time and the message
    // names the one that was accepted without it.
    for (const char* key : {"identifier", "title", "body", "trigger", "since"}) {
        QJsonObject broken = request.toJson();
        broken.remove(QLatin1String(key));
        EXPECT_ANY_THROW(ReminderRequest::fromJson(broken)) << key;
    }
}
