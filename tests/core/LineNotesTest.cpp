// The notes deck: restoring with the settling of old reminder turns, hanging, rewriting,
// ticking and taking notes down, and the set of notes whose reminder rings.
#include "core/LineTest.h"
#include "core/NoteStore.h"
#include "core/RecordingStore.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <ctime>

using namespace quillane;
using namespace quillane::test;

namespace {

Note noteSaying(const QString& text) {
    Note note;
    note.text = text;
    return note;
}

// Without a rule the reminder is a one-shot; with one it comes round again, at the time of day of
// its first turn.
Note reminding(const QDateTime& at, std::optional<Note::RepeatRule> rule) {
    Note note = noteSaying(QStringLiteral("remind me"));
    note.remindAt = at;
    note.remindRule = rule;
    return note;
}

// The tests run in a fixed-offset zone chosen so that the local time is near noon, so that
// "an hour ago" and "in two hours" always fall on today.
class LineNotesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Etc zone names count the other way round: Etc/GMT-8 is eight hours ahead of UTC. At 04
        // UTC the offset is 12 - 4 = 8 and gives Etc/GMT-8; at 15 UTC it is -3 and gives
        // Etc/GMT+3. Both make the local hour 12. Hours 0 to 23 yield offsets from 12 down to -11,
        // and each of these has a zone of that name.
        const int offset = 12 - QDateTime::currentDateTimeUtc().time().hour();
        const QByteArray zone = offset == 0 ? QByteArray("Etc/GMT")
                                            : "Etc/GMT" + QByteArray(offset > 0 ? "-" : "+") +
                                                  QByteArray::number(std::abs(offset));
        qputenv("TZ", zone);
        // Makes the C library take up the new TZ now, before a line works out which turns belong
        // to today.
        tzset();
        resetData();
        const QDateTime current = QDateTime::currentDateTimeUtc();
        // Seconds are cut off, so reminder times compare exactly with the turns worked out from
        // them. This also puts now up to a minute before the real time: a reminder at now itself
        // is already due.
        now = QDateTime(current.date(), QTime(current.time().hour(), current.time().minute()), Qt::UTC);
    }

    std::unique_ptr<Line> makeLine() { return std::make_unique<Line>(servicesLoggingTo(log)); }

    // Writes the notes to disk under new identifiers, so call it before building the line that
    // should restore them. The identifier of the first note comes back, or a null one for an empty
    // list.
    static QUuid store(const QList<Note>& notes) {
        QList<NoteStore::Entry> entries;
        for (const Note& note : notes)
            entries.append({Payload::note(note), Origin(), QUuid::createUuid()});
        NoteStore::shared().save(entries);
        return entries.isEmpty() ? QUuid() : entries.first().id;
    }

    // Reads the file again, so it shows what was saved and not what the line holds in memory. The
    // caller must give an index that exists and holds a note.
    static Note stored(int index) {
        return NoteStore::read(NoteStore::shared().url())[index].payload.asNote()->note;
    }

    static const Note& noteOf(const Line& line, int index) {
        return line.notes()[index].payload.asNote()->note;
    }

    // A take in the recordings folder, named as the recorder names it.
    static Note::Recording recordedTake() {
        RecordingStore::prepare();
        // An upper-case identifier without braces is the form that removal recognises as the app's
        // own; a lower-case name is left alone, as a test below shows.
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + ".m4a";
        QFile file(RecordingStore::folder() + '/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("take");
        return Note::Recording{name, 2, QList<int>(20, 40)};
    }

    std::shared_ptr<ServiceLog> log = std::make_shared<ServiceLog>();
    QDateTime now;
};

} // namespace

// --- Restoring ---

TEST_F(LineNotesTest, ARestoredOneShotThatCameDueUnseenIsPastAndDoesNotRing) {
    store({reminding(now.addSecs(-3600), std::nullopt), reminding(now.addSecs(3600), std::nullopt)});
    // With settling marked as done, the saved change can come from the passed one-shot alone.
    Defaults::shared().set(Line::reminderAnswersSettledKey, true);
    auto line = makeLine();
    ASSERT_EQ(line->notes().size(), 2);
    EXPECT_TRUE(noteOf(*line, 0).remindFired);
    EXPECT_FALSE(noteOf(*line, 1).remindFired);
    EXPECT_TRUE(stored(0).remindFired);
    EXPECT_EQ(log->reconciled.size(), 1) << "saved once";
    EXPECT_TRUE(line->ringingNoteIDs().isEmpty());
}

TEST_F(LineNotesTest, TheFirstRestoreTakesTurnsOfEarlierDaysAsAnswered) {
    // Counted from a week ago plus two hours, each daily turn falls two hours later in the day
    // than now, so today's is still ahead and yesterday's was the last. For the second note,
    // today's turn passed an hour ago.
    const QDateTime weekAgo = now.addDays(-7);
    store({
        reminding(weekAgo.addSecs(2 * 3600), Note::RepeatRule::daily),  // last turn: yesterday
        reminding(weekAgo.addSecs(-3600), Note::RepeatRule::daily),     // last turn: an hour ago
        reminding(now.addDays(3), Note::RepeatRule::weekly),            // no turn yet
    });
    const LogSince since;
    auto line = makeLine();

    // The answer is recorded as the time of that turn, 22 hours before now, and not as the time of
    // the restore.
    EXPECT_EQ(noteOf(*line, 0).remindAcked, now.addDays(-1).addSecs(2 * 3600));
    EXPECT_FALSE(noteOf(*line, 1).remindAcked.has_value()) << "a turn of today is left to ring";
    EXPECT_FALSE(noteOf(*line, 2).remindAcked.has_value());
    EXPECT_EQ(stored(0).remindAcked, noteOf(*line, 0).remindAcked);
    EXPECT_TRUE(since.lines().contains(
        QStringLiteral("Reminder history settled: older turns taken as answered")));
    EXPECT_TRUE(Defaults::shared().boolValue(Line::reminderAnswersSettledKey));
    EXPECT_EQ(log->reconciled.size(), 1);
    EXPECT_EQ(line->ringingNoteIDs(), QSet<QUuid>{line->notes()[1].id});
}

TEST_F(LineNotesTest, SettlingHappensOnlyOnce) {
    store({});
    // Building a line is enough to settle, and this first one meets an empty store. The old turn
    // stored afterwards stays unanswered because the setting is already there.
    makeLine().reset();
    EXPECT_TRUE(Defaults::shared().boolValue(Line::reminderAnswersSettledKey))
        << "set even when there was nothing to settle";

    store({reminding(now.addDays(-7).addSecs(2 * 3600), Note::RepeatRule::daily)});
    const LogSince since;
    auto line = makeLine();
    EXPECT_FALSE(noteOf(*line, 0).remindAcked.has_value());
    // The log is shared with the first line, so neither start saved anything.
    EXPECT_TRUE(log->reconciled.isEmpty()) << "nothing changed, nothing saved";
    EXPECT_FALSE(since.lines().contains(
        QStringLiteral("Reminder history settled: older turns taken as answered")));
}

TEST_F(LineNotesTest, RestoredNotesKeepTheirIdentityAndGetFreshCards) {
    const QUuid first = store({noteSaying(QStringLiteral("one")), noteSaying(QStringLiteral("two"))});
    auto line = makeLine();
    ASSERT_EQ(line->notes().size(), 2);
    EXPECT_EQ(line->notes()[0].id, first);
    for (const Tolped& card : line->notes()) {
        EXPECT_GE(card.tilt, -2.5);
        EXPECT_LE(card.tilt, 2.5);
        EXPECT_FALSE(card.falling || card.flying || card.pinned);
    }
}

// --- Hanging and changing notes ---

TEST_F(LineNotesTest, ABlankNoteIsNotHung) {
    auto line = makeLine();
    int posted = 0;
    QObject context;
    QObject::connect(line.get(), &Line::noteHung, &context, [&] { ++posted; });
    // Each row holds just a marker, for a tick box, a bullet or a number, so the note counts as
    // blank. It is then neither saved nor shown, and the deck does not change.
    line->hang(noteSaying(QStringLiteral("- [ ] \n-  \n1. ")));
    EXPECT_TRUE(line->notes().isEmpty());
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(log->reconciled.isEmpty());
    EXPECT_EQ(line->deck(), Line::Deck::clipboard);
}

TEST_F(LineNotesTest, HangingANoteShowsTheNotesDeckAndTellsTheShellAfterSaving) {
    auto line = makeLine();
    for (int i = 0; i < 6; ++i)
        line->hang(Payload::text(QString::number(i)), Origin(), true);
    line->pan(3, 2);
    QList<NoteStore::Entry> storedWhenPosted;
    QObject context;
    // The file is read while the signal is being handled; a line that told the shell before saving
    // would leave this list empty.
    QObject::connect(line.get(), &Line::noteHung, &context,
                     [&] { storedWhenPosted = NoteStore::read(NoteStore::shared().url()); });

    line->hang(noteSaying(QStringLiteral("first thought")));
    EXPECT_EQ(line->deck(), Line::Deck::notes);
    EXPECT_EQ(line->panOffset(), 0);
    ASSERT_EQ(storedWhenPosted.size(), 1);
    EXPECT_EQ(storedWhenPosted[0].id, line->notes()[0].id);
    EXPECT_FALSE(storedWhenPosted[0].origin.app.has_value());
    ASSERT_EQ(log->reconciled.size(), 1);
    ASSERT_EQ(log->reconciled[0].size(), 1);
    EXPECT_EQ(log->reconciled[0][0].first, line->notes()[0].id);
    EXPECT_TRUE(log->sounds.isEmpty()) << "a hung note makes no sound";

    line->hang(noteSaying(QStringLiteral("second thought")));
    EXPECT_EQ(noteOf(*line, 0).text, QStringLiteral("second thought"));
    EXPECT_EQ(log->reconciled.last().size(), 2);

    // The first hang could have reset the page by switching decks. Here the notes deck already
    // shows, so the hang itself has to do it.
    line->pan(1, 1);
    ASSERT_EQ(line->panOffset(), 1);
    line->hang(noteSaying(QStringLiteral("third thought")));
    EXPECT_EQ(line->panOffset(), 0) << "a note hung with the notes deck showing goes back to its first page";
}

TEST_F(LineNotesTest, TickingFlipsOnlyTickBoxLines) {
    auto line = makeLine();
    line->hang(noteSaying(QStringLiteral("Shopping\n- [ ] milk\n- bread")));
    const QUuid id = line->notes()[0].id;
    const QDateTime hungAt = line->notes()[0].origin.at;
    const qsizetype saves = log->reconciled.size();

    // Rows count from zero: 0 is plain text, 2 a bullet without a box, 3 lies past the end and -1
    // before the start. None of them may change the note, save it or touch its time.
    for (qsizetype row : {0, 2, 3, -1})
        line->tick(id, row);
    line->tick(QUuid::createUuid(), 1);
    EXPECT_EQ(log->reconciled.size(), saves);
    EXPECT_EQ(line->notes()[0].origin.at, hungAt);

    // A short pause makes sure that the new time is later than the old one, as times are compared
    // in milliseconds.
    QTest::qWait(5);
    line->tick(id, 1);
    EXPECT_EQ(noteOf(*line, 0).text, QStringLiteral("Shopping\n- [x] milk\n- bread"));
    EXPECT_GT(line->notes()[0].origin.at, hungAt);
    EXPECT_EQ(stored(0).text, noteOf(*line, 0).text);
    line->tick(id, 1);
    EXPECT_EQ(noteOf(*line, 0).text, QStringLiteral("Shopping\n- [ ] milk\n- bread"));
}

TEST_F(LineNotesTest, RewritingKeepsTheCardInPlaceAndStopsRingingOnlyWithoutAReminder) {
    auto line = makeLine();
    line->hang(reminding(now.addSecs(600), std::nullopt));
    const QUuid ringing = line->notes()[0].id;
    line->hang(noteSaying(QStringLiteral("newer")));
    // The reminder is ten minutes away, but its arrival makes the note ring all the same.
    line->noteReminderArrived(ringing);
    ASSERT_TRUE(line->ringingNoteIDs().contains(ringing));

    // A copy is edited and handed to rewrite, which changes the card and the saved note together.
    // The ringing note is at 1 because the newer one went in front.
    Note edited = noteOf(*line, 1);
    edited.text = QStringLiteral("still reminding");
    line->rewrite(ringing, edited);
    EXPECT_EQ(line->notes()[1].id, ringing);
    EXPECT_EQ(noteOf(*line, 1).text, QStringLiteral("still reminding"));
    EXPECT_TRUE(line->ringingNoteIDs().contains(ringing));

    edited.remindAt.reset();
    line->rewrite(ringing, edited);
    EXPECT_FALSE(line->ringingNoteIDs().contains(ringing));
    EXPECT_FALSE(stored(1).remindAt.has_value());
}

// --- Taking notes down ---

TEST_F(LineNotesTest, RemovingANoteDeletesItsRecordingAtOnceAndStopsItsPlayback) {
    auto line = makeLine();
    Note recorded = noteSaying(QStringLiteral("listen"));
    recorded.recording = recordedTake();
    const QString take = RecordingStore::folder() + '/' + recorded.recording->name;
    line->hang(recorded);
    const QUuid id = line->notes()[0].id;
    line->setHitRects({{id, QRectF(0, 0, 10, 10)}});
    log->playing = recorded.recording->name;
    const qsizetype saves = log->reconciled.size();
    QSignalSpy changes(line.get(), &Line::notesChanged);

    line->removeNote(id);
    // The second call meets a falling note and must change nothing: one stop, one sound and one
    // save in all.
    line->removeNote(id);
    EXPECT_FALSE(QFileInfo::exists(take));
    EXPECT_EQ(log->playerStops, 1);
    EXPECT_EQ(log->sounds, QStringList{"remove"});
    EXPECT_EQ(log->reconciled.size(), saves + 1);
    EXPECT_TRUE(log->reconciled.last().isEmpty());
    EXPECT_TRUE(NoteStore::read(NoteStore::shared().url()).isEmpty());
    EXPECT_FALSE(line->hitRects().contains(id));
    EXPECT_TRUE(line->notes()[0].falling);
    EXPECT_EQ(line->liveCount(), 0);

    // The card leaves the deck after its fall, and the line hears of it like any other change.
    changes.clear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->notes().isEmpty(); }, 1500));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(LineNotesTest, AnotherRecordingPlayingGoesOnAndOnlyTheAppsOwnTakeNamesAreDeleted) {
    RecordingStore::prepare();
    // The first name leads from the recordings folder up to a file in the data folder; the second
    // lies in the right folder but is in the wrong case. Neither file may go when the note is
    // removed.
    const struct {
        const char* name;
        QString recordingName;
        QString mustSurvive;
    } cases[] = {
        {"a path out of the folder", QStringLiteral("../keep.txt"),
         AppPaths::dataPath(QStringLiteral("keep.txt"))},
        {"lower case", QStringLiteral("abcdefab-1234-1234-1234-123456789abc.m4a"),
         RecordingStore::folder() + QStringLiteral("/abcdefab-1234-1234-1234-123456789abc.m4a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile(c.mustSurvive).open(QIODevice::WriteOnly);
        auto line = makeLine();
        Note note = noteSaying(QStringLiteral("odd"));
        note.recording = Note::Recording{c.recordingName, 1, QList<int>(20, 0)};
        line->hang(note);
        log->playing = QStringLiteral("SOMETHING-ELSE.m4a");
        line->removeNote(line->notes()[0].id, true);
        EXPECT_TRUE(QFileInfo::exists(c.mustSurvive));
        EXPECT_EQ(log->playerStops, 0);
    }
}

TEST_F(LineNotesTest, ClearingTheNotesDeckTakesDownUnpinnedNotesOneSoundOnly) {
    auto line = makeLine();
    for (const char* text : {"a", "b", "c"})
        line->hang(noteSaying(QString::fromLatin1(text)));
    line->clear(Line::Deck::notes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->notes().isEmpty(); }, 2000));
    EXPECT_EQ(log->sounds, QStringList{"remove"});
    EXPECT_TRUE(NoteStore::read(NoteStore::shared().url()).isEmpty());
}

// --- Ringing ---

TEST_F(LineNotesTest, AFiredReminderRings) {
    auto line = makeLine();
    line->hang(reminding(now.addSecs(-5), std::nullopt));
    const QUuid oneShot = line->notes()[0].id;
    // Three days ago at this time puts today's turn at now, already due, so this note rings as
    // soon as it is hung. It is answered first so that the set starts empty; the overdue one-shot
    // does not ring before its reminder arrives.
    line->hang(reminding(now.addDays(-3), Note::RepeatRule::daily));
    const QUuid daily = line->notes()[0].id;
    line->acknowledgeReminder(daily);
    ASSERT_TRUE(line->ringingNoteIDs().isEmpty());
    const LogSince since;

    line->noteReminderArrived(oneShot);
    EXPECT_TRUE(noteOf(*line, 1).remindFired);
    EXPECT_TRUE(stored(1).remindFired);
    EXPECT_EQ(line->ringingNoteIDs(), QSet<QUuid>{oneShot});
    EXPECT_EQ(log->sounds, QStringList{"reminder"});

    line->noteReminderArrived(daily);
    // A repeating reminder has further turns, so its arrival is not marked as fired the way a
    // one-shot's is.
    EXPECT_FALSE(noteOf(*line, 0).remindFired);
    EXPECT_EQ(line->ringingNoteIDs(), QSet<QUuid>({oneShot, daily}));
    EXPECT_EQ(since.lines().filter("Reminders ringing").size(), 0)
        << "joining the set directly is no change for the refresh to report";

    line->noteReminderArrived(QUuid::createUuid());
    EXPECT_EQ(log->sounds.size(), 2);
}

TEST_F(LineNotesTest, AnsweringAReminder) {
    auto line = makeLine();
    line->hang(reminding(now.addSecs(-5), std::nullopt));
    const QUuid oneShot = line->notes()[0].id;
    line->hang(reminding(now.addDays(-3).addSecs(-60), Note::RepeatRule::daily));
    const QUuid daily = line->notes()[0].id;
    line->noteReminderArrived(oneShot);
    // The daily note rings from its hanging, as its turn of today was a minute before now; the
    // one-shot had to arrive.
    ASSERT_EQ(line->ringingNoteIDs(), QSet<QUuid>({oneShot, daily}));
    const qsizetype saves = log->reconciled.size();
    const LogSince since;

    // The fired mark was already saved on arrival, so answering just takes the note out of the
    // ringing set.
    line->acknowledgeReminder(oneShot);
    EXPECT_EQ(line->ringingNoteIDs(), QSet<QUuid>{daily});
    EXPECT_EQ(log->reconciled.size(), saves) << "a one-shot answer saves nothing";

    line->acknowledgeReminder(daily);
    // The note began three days and 60 seconds before now, so three daily steps later the turn
    // being answered is a minute before now.
    const QDateTime turn = now.addSecs(-60);
    EXPECT_EQ(noteOf(*line, 0).remindAcked, turn);
    EXPECT_EQ(stored(0).remindAcked, turn);
    EXPECT_TRUE(line->ringingNoteIDs().isEmpty());
    EXPECT_EQ(log->reconciled.size(), saves + 1);
    const QString answered = QStringLiteral("Reminder answered: ") +
                             daily.toString(QUuid::WithoutBraces).toUpper() + " for " +
                             turn.toUTC().toString("yyyy-MM-dd HH:mm:ss") + " +0000";
    EXPECT_EQ(since.lines().filter("Reminder answered").join('|'), answered);

    // The note is announced again for a turn already answered. Answering leaves the set empty but
    // logs no second line, because the answer recorded for that turn is the same.
    line->noteReminderArrived(daily);
    line->acknowledgeReminder(daily); // the same turn again
    EXPECT_TRUE(line->ringingNoteIDs().isEmpty());
    EXPECT_EQ(since.lines().filter("Reminder answered").size(), 1);

    line->acknowledgeReminder(QUuid::createUuid());
}

TEST_F(LineNotesTest, ARefreshLogsOnlyAChangeOfTheRingingSet) {
    auto line = makeLine();
    LogSince since;
    line->hang(reminding(now.addDays(-2), Note::RepeatRule::daily));
    const QUuid daily = line->notes()[0].id;
    EXPECT_EQ(since.lines().filter("Reminders ringing"), QStringList{"Reminders ringing: 1"});
    line->hang(noteSaying(QStringLiteral("quiet")));
    ASSERT_EQ(line->ringingNoteIDs(), QSet<QUuid>{daily});

    since = LogSince();
    QSignalSpy changes(line.get(), &Line::ringingNoteIDsChanged);
    line->refreshRinging();
    EXPECT_TRUE(since.lines().isEmpty());
    EXPECT_EQ(changes.count(), 0);

    // Answered meanwhile: a refresh does not drop a note that is ringing.
    Note answered = noteOf(*line, 1);
    answered.remindAcked = now;
    // A note leaves the set through acknowledgeReminder, through a rewrite without a reminder or
    // by being removed; a recorded answer that comes in by rewrite does not end the ringing.
    line->rewrite(daily, answered);
    EXPECT_EQ(line->ringingNoteIDs(), QSet<QUuid>{daily});

    // Taken down: the set changes directly, so the refresh inside the save logs nothing.
    since = LogSince();
    line->removeNote(daily, true);
    EXPECT_TRUE(line->ringingNoteIDs().isEmpty());
    EXPECT_EQ(since.lines().filter("Reminders ringing").size(), 0);
}
