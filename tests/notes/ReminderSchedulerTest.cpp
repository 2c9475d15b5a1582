/*
 * Runs the scheduler against a pending list on disk and a mock notification server on a private
 * bus, and watches rings, Notify calls and log lines. reconcile() brings in-app timers and pending
 * requests in line with the notes; a due turn is then rung by the scheduler and shown through
 * ReminderCenter, while deliverMissed() catches up on turns that passed during sleep or while
 * nothing ran. A typical test fills the notes, reconciles and then spins the event loop, through
 * which timers and bus replies arrive. A restart is played by launch(), which rebuilds both
 * objects over the same file.
 */
#include "notes/ReminderScheduler.h"
#include "BusTestSupport.h"
#include "PrivateBus.h"
#include "core/Localization.h"
#include "core/QuillaneLog.h"
#include "notes/ReminderCenter.h"
#include "notes/ReminderRequest.h"
#include "platform/AppPaths.h"
#include "platform/DesktopNotifications.h"

#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillane;
using test::PrivateBus;
using test::waitUntil;

namespace {

const QString server = DesktopNotifications::serviceName;
const QString serverPath = DesktopNotifications::objectPath;

QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}
// The dash-free form used inside request identifiers; uuidText() above gives the dashed form that
// the log lines use.
QString hexOf(const QUuid& id) {
    return id.toString(QUuid::Id128).toUpper();
}

Note note(const QString& text, std::optional<QDateTime> at,
          std::optional<Note::RepeatRule> rule = std::nullopt) {
    Note made;
    made.text = text;
    made.remindAt = at;
    made.remindRule = rule;
    return made;
}

// The scheduler with its pending list and a notification server, each test on a bus of its
// own; rings and new log lines are collected.
class Scheduler : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        Localization::setLanguage(Localization::Language::english);
        // A failed ASSERT here ends SetUp() and keeps the test body from running, so no test works
        // with a missing bus or server. The mock has to own its name before DesktopNotifications
        // connects.
        ASSERT_TRUE(bus.failure().isEmpty()) << bus.failure().toStdString();
        ASSERT_TRUE(bus.startMock(QStringLiteral("notification_daemon"), server))
            << bus.failure().toStdString();
        // Clears what an earlier test left behind; launch() below would otherwise load it as
        // pending requests.
        QFile::remove(requestsPath());
        notifications = std::make_unique<DesktopNotifications>(bus.connect());
        launch();
        // Flushing before measuring puts the lines of the setup in front of the mark, so newLog()
        // leaves them out.
        QuillaneLog::flush();
        logMark = logText().size();
    }

    // A fresh scheduler and pending list over the same file, as at the next launch.
    void launch() {
        // The scheduler goes first because it was built on a reference to the center; the new pair
        // is created in the opposite order.
        scheduler.reset();
        center.reset();
        center = std::make_unique<ReminderCenter>(*notifications, requestsPath());
        scheduler = std::make_unique<ReminderScheduler>(*center);
        // reconcile() is handed its list, but deliverMissed() takes none; this callback is the
        // route the fixture gives the scheduler to the notes. It reads the member at the time of
        // the call, so later edits to notes are seen.
        scheduler->noteProvider = [this] { return notes; };
        QObject::connect(scheduler.get(), &ReminderScheduler::noteReminderFired, &observer,
                         [this](const QUuid& id) {
                             // The ring is recorded before onRing runs, so a second ring provoked
                             // by the callback shows up as a further entry.
                             fired.append(id);
                             if (onRing)
                                 onRing();
                         });
    }

    static QString requestsPath() { return AppPaths::dataPath(QStringLiteral("Reminders.json")); }

    static QString logText() {
        QFile file(QuillaneLog::currentLogPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The texts of the log lines written since the test began, without their time stamps.
    QStringList newLog() {
        QuillaneLog::flush();
        QStringList lines;
        for (const QString& line : logText().mid(logMark).split(u'\n', Qt::SkipEmptyParts))
            lines.append(line.mid(line.indexOf(QStringLiteral("] ")) + 2));
        return lines;
    }
    bool logged(const QString& text) { return newLog().contains(text); }
    qsizetype loggedStartingWith(const QString& start) {
        // Kept in a local because begin() and end() must come from the same list; two calls of
        // newLog() would give iterators into different ones.
        const QStringList lines = newLog();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const QString& l) { return l.startsWith(start); });
    }

    QStringList pendingIdentifiers() const {
        QStringList identifiers;
        for (const ReminderRequest& request : center->pending())
            identifiers.append(request.identifier);
        // Sorted so that tests can compare against a sorted expectation without depending on the
        // order in which the center stores requests.
        identifiers.sort();
        return identifiers;
    }

    QList<QVariantList> notifyCalls() {
        return bus.callsOf(server, serverPath, QStringLiteral("Notify"));
    }

    void reconcile() { scheduler->reconcile(notes); }

    // Members are destroyed from the bottom up: the observer takes its connection with it before
    // fired goes away, then the scheduler, the center, the notifications and last the bus go, each
    // before what it was built on. Keep this order when adding members.
    PrivateBus bus;
    std::unique_ptr<DesktopNotifications> notifications;
    std::unique_ptr<ReminderCenter> center;
    std::unique_ptr<ReminderScheduler> scheduler;
    ReminderScheduler::NoteList notes;
    QList<QUuid> fired;
    std::function<void()> onRing;
    QObject observer;
    qsizetype logMark = 0;
};

const QTimeZone berlin("Europe/Berlin");

} // namespace

TEST_F(Scheduler, PendingRequestsFollowTheNotes) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime inAnHour = now.addSecs(3600);
    // QDate::currentDate() gives the Berlin date because SetUp() set TZ, so it fits the zone
    // passed beside it.
    const QDateTime tomorrow930(QDate::currentDate().addDays(1), QTime(9, 30), berlin);
    const QDateTime weekAgo815(QDate::currentDate().addDays(-7), QTime(8, 15), berlin);
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    // This local note hides the fixture's list of rings of the same name for the rest of the test.
    Note fired = note(QStringLiteral("Done"), now.addSecs(600));
    fired.remindFired = true;
    notes = {{a, note(QStringLiteral("Dentist\nbring card"), inAnHour)},
             {b, note(QStringLiteral("Stand-up"), tomorrow930.toUTC(), Note::RepeatRule::daily)},
             {c, note(QStringLiteral("Pills"), weekAgo815.toUTC(), Note::RepeatRule::daily)},
             {QUuid::createUuid(), fired},
             {QUuid::createUuid(), note(QStringLiteral("No reminder"), std::nullopt)}};
    // The identifier holds whole seconds, whereas the timer checked further down keeps the
    // milliseconds of inAnHour.
    const QString idA = QStringLiteral("note.") + hexOf(a) + QStringLiteral(".s.") +
                        QString::number(inAnHour.toSecsSinceEpoch());
    const QString idB = QStringLiteral("note.") + hexOf(b) + QStringLiteral(".d.9.30");
    const QString idC = QStringLiteral("note.") + hexOf(c) + QStringLiteral(".d.8.15");

    reconcile();
    QStringList expected{idA, idB, idC};
    expected.sort();
    EXPECT_EQ(pendingIdentifiers(), expected);
    for (const QString& id : expected)
        EXPECT_TRUE(logged(QStringLiteral("Reminder scheduled: ") + id)) << id.toStdString();
    for (const ReminderRequest& request : center->pending()) {
        if (request.identifier == idA) {
            EXPECT_EQ(request.title, QStringLiteral("Dentist"));
            EXPECT_EQ(request.body, QStringLiteral("bring card"));
        }
        // Still ahead: one dated notification; already running: a repeating one.
        EXPECT_EQ(request.trigger.repeats, request.identifier == idC)
            << request.identifier.toStdString();
    }
    EXPECT_EQ(scheduler->timerTurn(a), inAnHour);
    EXPECT_EQ(scheduler->timerTurn(b), tomorrow930.toUTC());
    // The first turn of this one is a week old, so its timer must wait for the next 8:15 after
    // now, not for remindAt.
    EXPECT_EQ(scheduler->timerTurn(c), notes[2].note.reminderOccurrence(now));
    EXPECT_FALSE(scheduler->timerTurn(notes[3].id).has_value());
    EXPECT_FALSE(scheduler->timerTurn(notes[4].id).has_value());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(requestsPath()).constData(), &info), 0);
    // The list contains note text, so only its owner may read or write it. The mask drops the file
    // type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A new text keeps the identifier and replaces the content; nothing else is touched.
    notes[0].note.text = QStringLiteral("Dentist at noon\nbring card");
    // Moves the mark so that the exact comparison below sees the lines of the next reconcile()
    // alone; the logged() calls above have already flushed the earlier ones.
    logMark = logText().size();
    reconcile();
    EXPECT_EQ(newLog(), QStringList{QStringLiteral("Reminder updated: ") + idA});

    // A new time is a new request, and the old one goes.
    notes[0].note.remindAt = inAnHour.addSecs(900);
    const QString movedA = QStringLiteral("note.") + hexOf(a) + QStringLiteral(".s.") +
                           QString::number(inAnHour.addSecs(900).toSecsSinceEpoch());
    logMark = logText().size();
    reconcile();
    // The order counts too: the request under the old identifier is dropped before the one 900
    // seconds later is scheduled.
    EXPECT_EQ(newLog(), (QStringList{QStringLiteral("Reminders dropped: 1"),
                                     QStringLiteral("Reminder scheduled: ") + movedA}));

    // The list outlives the process.
    const QStringList before = pendingIdentifiers();
    // No reconcile() follows before the comparison, so what is pending now can only have been read
    // from the file.
    launch();
    EXPECT_EQ(pendingIdentifiers(), before);

    notes.clear();
    reconcile();
    EXPECT_TRUE(center->pending().isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("Reminders dropped: 3")));
    EXPECT_FALSE(scheduler->timerTurn(a).has_value());
}

TEST_F(Scheduler, DueOneShotRingsInAppAndShowsItsNotification) {
    const QUuid id = QUuid::createUuid();
    // Far enough ahead for reconcile() to see a coming turn instead of an overdue one, and short
    // enough to wait for.
    const QDateTime at = QDateTime::currentDateTimeUtc().addMSecs(1500);
    notes = {{id, note(QStringLiteral("Tea & <cake>\nsteep 4 min"), at)}};
    reconcile();
    const QString identifier = center->pending().value(0).identifier;

    ASSERT_TRUE(waitUntil([&] { return !fired.isEmpty(); }, 5000));
    // Ring and notification are awaited separately, as neither has to be there by the time the
    // other is.
    ASSERT_TRUE(waitUntil([&] { return notifyCalls().size() == 1; }, 3000));
    EXPECT_EQ(fired, QList<QUuid>{id});
    EXPECT_EQ(loggedStartingWith(QStringLiteral("Reminder ringing in-app for ")), 1);
    EXPECT_TRUE(newLog()
                    .filter(QStringLiteral("Reminder ringing in-app for "))
                    .value(0)
                    .endsWith(QStringLiteral(" +0000: ") + uuidText(id)));
    EXPECT_TRUE(logged(QStringLiteral("Reminder delivered: ") + identifier));
    const QVariantList shown = notifyCalls().first();
    // In the desktop Notify call argument 3 is the summary and argument 4 the body. The ampersand
    // and angle brackets of the title must arrive unescaped.
    EXPECT_EQ(shown[3].toString(), QStringLiteral("Tea & <cake>"));
    EXPECT_EQ(shown[4].toString(), QStringLiteral("steep 4 min"));
    EXPECT_TRUE(center->pending().isEmpty()) << "a dated request leaves the list once shown";

    // Leaves time for a second ring, which the wait above would not notice because it ends at the
    // first.
    test::spin(300);
    EXPECT_EQ(fired.size(), 1);
}

TEST_F(Scheduler, OneTurnRingsOnceWhenTheRingSavesTheNotes) {
    const QUuid id = QUuid::createUuid();
    notes = {{id, note(QStringLiteral("Stretch"), QDateTime::currentDateTimeUtc().addMSecs(1200))}};
    // The line saves the notes while the ring is being posted, and so reconciles again before
    // anything is marked; that pass finds the one-shot overdue.
    onRing = [this] { reconcile(); };
    reconcile();
    reconcile(); // a second save before the turn replaces the timer, it does not add one

    ASSERT_TRUE(waitUntil([&] { return !fired.isEmpty(); }, 5000));
    test::spin(1000);
    EXPECT_EQ(fired.size(), 1) << newLog().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(loggedStartingWith(QStringLiteral("Reminder overdue, ringing now: ")), 0);
}

TEST_F(Scheduler, OverdueOneShotRingsOnceAndAsksForNoRequest) {
    const QUuid id = QUuid::createUuid();
    notes = {
        {id, note(QStringLiteral("Call back"), QDateTime::currentDateTimeUtc().addSecs(-3600))}};
    // The ring happens inside this call, so the checks below need no waiting.
    reconcile();
    EXPECT_EQ(fired, QList<QUuid>{id});
    EXPECT_TRUE(logged(QStringLiteral("Reminder overdue, ringing now: ") + uuidText(id)));
    EXPECT_TRUE(center->pending().isEmpty());
    EXPECT_FALSE(scheduler->timerTurn(id).has_value());

    reconcile(); // saved again before anyone marked it fired
    // The note still has remindFired unset here, so the scheduler itself has to remember that it
    // rang this turn.
    EXPECT_EQ(fired.size(), 1);
}

TEST_F(Scheduler, FarReminderWaitsWithoutOverflowingItsTimer) {
    const QUuid id = QUuid::createUuid();
    // 40 days are 3,456,000,000 ms, more than the 2,147,483,647 (about 24.8 days) that a signed
    // 32-bit interval can hold. A wrapped interval would be negative and could ring at once, which
    // the spin would show. timerTurn() must report the real turn, not the end of a shorter wait.
    const QDateTime far = QDateTime::currentDateTimeUtc().addDays(40);
    notes = {{id, note(QStringLiteral("Renew passport"), far)}};
    reconcile();
    test::spin(500);
    EXPECT_TRUE(fired.isEmpty());
    EXPECT_TRUE(notifyCalls().isEmpty());
    EXPECT_EQ(scheduler->timerTurn(id), far);
}

TEST_F(Scheduler, TurnsMissedWhileNotRunningAreCaughtUpAtLaunch) {
    const QUuid once = QUuid::createUuid(), daily = QUuid::createUuid();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    notes = {{once, note(QStringLiteral("Parcel"), now.addMSecs(1000))}};
    reconcile();
    const QString onceIdentifier = center->pending().value(0).identifier;

    // Quit before the turn; it passes while nothing runs.
    scheduler.reset();
    center.reset();
    // Longer than the 1000 ms to the turn, so it has passed before launch(). The request is still
    // in Reminders.json, because nothing was running to show it.
    test::spin(1500);

    // At launch the notes come back with the one-shot marked as past, and a daily reminder
    // that has not been answered for a week.
    notes[0].note.remindFired = true;
    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    // Uses the full hour of an hour ago, so today's turn lies one to two hours back. At 14:20 the
    // reminder is set for 13:00 seven days earlier; its latest turn was 13:00 today and its next
    // is 13:00 tomorrow.
    notes.append({daily, note(QStringLiteral("Water plants"),
                              QDateTime(hourAgo.toTimeZone(berlin).date().addDays(-7),
                                        QTime(hourAgo.toTimeZone(berlin).time().hour(), 0), berlin)
                                  .toUTC(),
                              Note::RepeatRule::daily)});
    launch();
    scheduler->activate();
    reconcile();
    scheduler->deliverMissed();

    // The one-shot rings although it is marked fired, and it comes after the daily reminder
    // although it stands first in the notes.
    EXPECT_EQ(fired, (QList<QUuid>{daily, once}));
    EXPECT_TRUE(logged(QStringLiteral("Reminder overdue, ringing now: ") + uuidText(once)));
    EXPECT_EQ(loggedStartingWith(QStringLiteral("Reminder delivered (missed turn ")), 1);
    EXPECT_TRUE(logged(QStringLiteral("Reminder delivered: ") + onceIdentifier));
    // Both reminders ring, but only the parcel is shown: the daily one had no request in the list
    // when its turn passed.
    ASSERT_TRUE(waitUntil([&] { return notifyCalls().size() == 1; }, 3000));
    EXPECT_EQ(notifyCalls().first()[3].toString(), QStringLiteral("Parcel"));

    // A wake later the same hour finds nothing new.
    scheduler->deliverMissed();
    reconcile();
    test::spin(200);
    EXPECT_EQ(fired.size(), 2);
    // Awaited instead of checked at once, because the status line may be written only after a
    // reply has come over the bus.
    EXPECT_TRUE(waitUntil([&] {
        return logged(
            QStringLiteral("Reminder notifications at launch: status=authorized, alerts=2"));
    }));
}

TEST_F(Scheduler, ClickOnTheNotificationRingsTheNoteOnlyWhenTheServerSaysSo) {
    const QUuid id = QUuid::createUuid();
    const Note reminded =
        note(QStringLiteral("Meeting"), QDateTime::currentDateTimeUtc().addSecs(600));
    // Shown directly, with no notes and no reconcile(), so no timer is set and a ring can only
    // come from the click signal.
    center->present(ReminderRequest::make(id, reminded, *reminded.remindAt));
    ASSERT_TRUE(waitUntil([&] { return notifyCalls().size() == 1; }, 3000));
    test::spin(200);      // the server's answer carries the notification's number
    const uint shown = 1; // the stand-in server numbers its notifications from 1

    QDBusConnection intruder = bus.connect();
    QDBusMessage fake =
        QDBusMessage::createSignal(serverPath, server, QStringLiteral("ActionInvoked"));
    // Path, interface, number and action key all match a real click; the sending connection alone
    // differs, as it does not own the server's name. "default" is the key for a click on the
    // notification itself.
    fake << shown << QStringLiteral("default");
    ASSERT_TRUE(intruder.send(fake));
    test::spin(300);
    EXPECT_TRUE(fired.isEmpty());

    // The mock emits the same signal from the connection that owns the name. "us" gives the
    // argument types, unsigned number and string, and the values are wrapped as variants because
    // the list travels as an array of variants.
    const QDBusMessage reply =
        bus.mockCall(server, serverPath, QStringLiteral("EmitSignal"),
                     {server, QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                      QVariantList{QVariant::fromValue(QDBusVariant(shown)),
                                   QVariant::fromValue(QDBusVariant(QStringLiteral("default")))}});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !fired.isEmpty(); }));
    EXPECT_EQ(fired, QList<QUuid>{id});
}

TEST_F(Scheduler, PermissionIsTheServiceAnswering) {
    scheduler->authorize();
    ASSERT_TRUE(
        waitUntil([&] { return logged(QStringLiteral("Reminder authorization: granted=true")); }));
    // With the name gone from the bus nobody answers, and that has to count as not granted.
    bus.stopMock(server);
    scheduler->authorize();
    ASSERT_TRUE(
        waitUntil([&] { return logged(QStringLiteral("Reminder authorization: granted=false")); }));
}

TEST_F(Scheduler, TurnSleptThroughIsShownAndRungOnWakeOnly) {
    const QUuid id = QUuid::createUuid();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime slept = now.addSecs(-300).toTimeZone(berlin);
    // Dropping the seconds puts today's turn 300 to 359 seconds back: at 14:20:40 the machine
    // slept through 14:15:40, and the turn was 14:15:00, 340 seconds ago.
    const QDateTime firstSet(slept.date().addDays(-7),
                             QTime(slept.time().hour(), slept.time().minute()), berlin);
    notes = {{id, note(QStringLiteral("Feed the cat"), firstSet.toUTC(), Note::RepeatRule::daily)}};
    // The pending request was last looked at before the machine went to sleep.
    ReminderRequest request =
        ReminderRequest::make(id, notes[0].note, *notes[0].note.reminderOccurrence(now));
    // Must lie before the missed turn, and 600 seconds is more than the 359 at most from above.
    // With a later value the turn would not count as missed.
    request.since = now.addSecs(-600);
    // Added straight to the center; reconcile() is left out, so the state stays as it was before
    // the sleep.
    ASSERT_TRUE(center->add(request));

    // Its timer comes round far too late: nothing is shown or rung behind the wake's back.
    test::spin(300);
    EXPECT_TRUE(notifyCalls().isEmpty());
    EXPECT_TRUE(fired.isEmpty());

    // The wake: the latest turn rings once and the missed notification is shown.
    scheduler->deliverMissed();
    EXPECT_EQ(fired, QList<QUuid>{id});
    ASSERT_TRUE(waitUntil([&] { return notifyCalls().size() == 1; }, 3000));
    EXPECT_EQ(notifyCalls().first()[3].toString(), QStringLiteral("Feed the cat"));
    EXPECT_TRUE(logged(QStringLiteral("Reminder delivered: ") + request.identifier));

    scheduler->deliverMissed();
    test::spin(200);
    EXPECT_EQ(fired.size(), 1);
    EXPECT_EQ(notifyCalls().size(), 1);
}

TEST_F(Scheduler, RequestThatCannotBeKeptIsLoggedAndTriedAgain) {
    const QUuid id = QUuid::createUuid();
    notes = {{id, note(QStringLiteral("Bins"), QDateTime::currentDateTimeUtc().addSecs(3600))}};
    // The pending list's place is taken by a folder, so it cannot be written.
    ASSERT_TRUE(QDir().mkpath(requestsPath()));
    reconcile();
    EXPECT_EQ(loggedStartingWith(QStringLiteral("Reminder schedule failed: ")), 1);
    // A request that could not be written must not stay in memory either, or the next reconcile()
    // would take it for scheduled and not try again.
    EXPECT_TRUE(center->pending().isEmpty());
    EXPECT_EQ(scheduler->timerTurn(id), notes[0].note.remindAt)
        << "the in-app timer still rings it";

    // The removal matters beyond this test, since SetUp() deletes a file at this path and not a
    // folder.
    ASSERT_TRUE(QDir(requestsPath()).removeRecursively());
    reconcile();
    EXPECT_EQ(loggedStartingWith(QStringLiteral("Reminder scheduled: ")), 1);
    EXPECT_EQ(center->pending().size(), 1);
}
