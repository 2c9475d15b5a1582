/*
 * Starts the real program, then starts it again beside the first under varied conditions, and
 * judges by exit code, printed text, the visible line and the shared log which of the two kept
 * running. Each test brings up its program, mostly through the fixture's launch, which returns
 * only after the first peek is over, so a line seen later was brought down by something else.
 * Further starts borrow the environment of the same RunningApp and so meet the same data. A start
 * that gives way ends with code 0, because it is no error.
 */
#include "app/RunningApp.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"
#include "support/ChildSignal.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace quillane::test;

namespace {

const QString alreadyRunning = "Quillane is already running on this display; its line came down.";

// A start of the program beside a running one: what it printed on each channel and how it ended.
struct Ended {
    // Stays false when the start was still running at the time limit, which the tests read as a
    // second program having taken hold.
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString out;
    QString err;
};

Ended startBeside(const RunningApp& app, const QStringList& extraVariables = {}) {
    QProcessEnvironment environment = app.environment();
    // Splits at the first equals sign only, so a value may contain more of them: "DISPLAY=:1.0"
    // sets DISPLAY to ":1.0". An existing variable is replaced.
    for (const QString& pair : extraVariables)
        environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QUILLANE_EXECUTABLE, {});
    Ended ended;
    // A start that gives way ends by itself; one that becomes a running program would not, so the
    // wait is bounded and the process killed afterwards.
    ended.finished = process.waitForFinished(15000);
    if (!ended.finished)
        process.kill();
    ended.status = process.exitStatus();
    ended.code = process.exitCode();
    ended.out = QString::fromUtf8(process.readAllStandardOutput());
    ended.err = QString::fromUtf8(process.readAllStandardError());
    return ended;
}

// The socket files the running program listens on, in its runtime folder.
QStringList socketsIn(const RunningApp& app) {
    // Qt counts Unix sockets among the system entries, so without QDir::System the list would miss
    // them.
    return QDir(app.runtimeFolder()).entryList({"Quillane-*.socket"}, QDir::System | QDir::Files);
}

class OneInstance : public ::testing::Test {
protected:
    void SetUp() override {
        requireDisplay();
        ASSERT_FALSE(runTool("xdotool", {"version"}).isEmpty()) << "xdotool is not installed";
        // Keeps the pointer away from the top of the screen, where resting would bring the line
        // down and spoil the checks that it is hidden.
        movePointer(960, 900);
    }

    // Starts the program and waits until it has launched with its line up.
    static quint32 launch(RunningApp& app) {
        app.start();
        const quint32 panel = app.waitForPanel();
        // ASSERT macros need a void function, so failures here do not stop the test; callers check
        // the returned window for 0 themselves.
        EXPECT_NE(panel, 0u) << app.process().readAll().toStdString();
        EXPECT_TRUE(app.waitForLog("App launched"));
        // Waits out the peek at launch. Without this, a line still down from the launch could pass
        // for one brought down by a second start.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !describeWindow(panel).viewable; }, 8000));
        return panel;
    }

    X11Lock lock;
};

} // namespace

TEST_F(OneInstance, ASecondStartBringsTheFirstOnesLineDownSaysSoAndLeaves) {
    RunningApp app("second-start");
    const quint32 panel = launch(app);
    ASSERT_NE(panel, 0u);
    // The line has to be hidden at this point for its later appearance to prove anything.
    ASSERT_FALSE(describeWindow(panel).viewable);

    const Ended second = startBeside(app);
    ASSERT_TRUE(second.finished) << "the second start kept running";
    EXPECT_EQ(second.status, QProcess::NormalExit);
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(second.err, alreadyRunning + "\n");
    EXPECT_EQ(second.out, "");

    EXPECT_TRUE(QTest::qWaitFor([&] { return describeWindow(panel).viewable; }, 3000))
        << "the running program's line did not come down";
    EXPECT_EQ(app.process().state(), QProcess::Running);
    // The second start never ran the application: it wrote no launch of its own.
    const QByteArray log = RunningApp::readFile(app.dataFolder() + "/logs/Quillane.log");
    // Both starts share one data folder and hence one log, so a second launch would raise the
    // count to 2.
    EXPECT_EQ(log.count("App launched"), 1) << log.toStdString();

    EXPECT_EQ(app.stopWith(SIGTERM), 0) << app.process().readAll().toStdString();
    EXPECT_TRUE(socketsIn(app).isEmpty()) << "a clean quit takes its socket along";
}

TEST_F(OneInstance, AStartAfterTheRunningOneWasKilledRunsItself) {
    RunningApp app("after-kill");
    ASSERT_NE(launch(app), 0u);
    // SIGKILL cannot be caught, so the program gets no chance to remove its socket, unlike the
    // SIGTERM quit in the test above.
    ASSERT_TRUE(signalChild(app.process(), SIGKILL));
    ASSERT_TRUE(app.process().waitForFinished(5000));
    ASSERT_EQ(socketsIn(app).size(), 1) << "a killed program leaves its socket behind";

    // The same RunningApp starts again, so the new program uses the same runtime folder and meets
    // the leftover socket.
    const quint32 panel = launch(app);
    ASSERT_NE(panel, 0u) << "the lock of the killed program kept the new start out";
    EXPECT_EQ(app.process().state(), QProcess::Running);

    // The new one holds the lock and answers on the socket the killed one left.
    const Ended third = startBeside(app);
    EXPECT_EQ(third.code, 0);
    EXPECT_EQ(third.err, alreadyRunning + "\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return describeWindow(panel).viewable; }, 3000));
    EXPECT_EQ(app.stopWith(SIGTERM), 0) << app.process().readAll().toStdString();
}

TEST_F(OneInstance, TheSameDisplayWrittenWithItsScreenNumberIsStillOneDisplay) {
    RunningApp app("screen-number");
    const quint32 panel = launch(app);
    ASSERT_NE(panel, 0u);
    const QString display = qEnvironmentVariable("DISPLAY");
    // The screen number is appended below, so the name must not carry one yet: ":1" becomes
    // ":1.0", which is screen 0 of the same server.
    ASSERT_FALSE(display.contains('.'));

    const Ended second = startBeside(app, {"DISPLAY=" + display + ".0"});
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(second.err, alreadyRunning + "\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return describeWindow(panel).viewable; }, 3000));
    EXPECT_EQ(app.stopWith(SIGTERM), 0) << app.process().readAll().toStdString();
}

TEST_F(OneInstance, AHarnessRunsWhileTheProgramRuns) {
    RunningApp app("harness-beside");
    const quint32 panel = launch(app);
    ASSERT_NE(panel, 0u);

    const QString report = app.home() + "/menu-report.txt";
    // With this variable set the program writes its menu report to the given path and to standard
    // output, then exits, even though another one is running.
    const Ended harness = startBeside(app, {"QUILLANE_MENU_PROBE=" + report});
    ASSERT_TRUE(harness.finished);
    EXPECT_EQ(harness.code, 0);
    EXPECT_TRUE(harness.out.startsWith("edit menu probe:\n")) << harness.out.toStdString();
    EXPECT_FALSE(harness.err.contains("already running")) << harness.err.toStdString();
    EXPECT_TRUE(RunningApp::readFile(report).startsWith("edit menu probe:"));

    EXPECT_FALSE(describeWindow(panel).viewable) << "a harness does not ask the running program for anything";
    EXPECT_EQ(app.process().state(), QProcess::Running);
    EXPECT_EQ(app.stopWith(SIGTERM), 0) << app.process().readAll().toStdString();
}

TEST_F(OneInstance, AnotherDisplayWithTheSameDataLeavesItToTheFirst) {
    // A second X server of the test's own; it prints its display number once it answers.
    QProcess otherServer;
    // With -displayfd the server picks a free display number itself and writes it to descriptor 1,
    // its standard output, so it cannot collide with the display in use.
    otherServer.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    ASSERT_TRUE(otherServer.waitForStarted(5000)) << "Xvfb is not installed";
    ASSERT_TRUE(QTest::qWaitFor([&] { return otherServer.canReadLine(); }, 10000));
    // The number comes as a line of its own: "99" and a newline turn into ":99".
    const QString otherDisplay = ":" + QString::fromLatin1(otherServer.readLine()).trimmed();

    RunningApp app("two-displays");
    ASSERT_NE(launch(app), 0u);
    // The display differs but the data folder is the same, so it is the data that turns this start
    // away, with a message naming the folder instead of the one about the display.
    const Ended other = startBeside(app, {"DISPLAY=" + otherDisplay});
    ASSERT_TRUE(other.finished) << "a second program ran on the same data";
    EXPECT_EQ(other.code, 0);
    EXPECT_TRUE(other.err.startsWith("Quillane is already running with the data in " + app.dataFolder()))
        << other.err.toStdString();
    const QByteArray log = RunningApp::readFile(app.dataFolder() + "/logs/Quillane.log");
    EXPECT_EQ(log.count("App launched"), 1) << log.toStdString();
    EXPECT_EQ(app.stopWith(SIGTERM), 0) << app.process().readAll().toStdString();
    otherServer.terminate();
    otherServer.waitForFinished(5000);
}

// However the one-instance lock of the display is missed (no runtime folder named, or a lock
// file that cannot be opened), a second program never writes the same stores.
TEST_F(OneInstance, ASecondStartThatMissesTheDisplaysLockStillLeavesTheDataToTheFirst) {
    RunningApp app("one-writer");
    ASSERT_NE(launch(app), 0u);
    const QString closed = app.home() + "/closed-runtime";
    QDir().mkpath(closed);
    // Leaves the owner reading and entering but not writing, so no lock file can be created in the
    // folder.
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    for (const QStringList& variables : {QStringList{"XDG_RUNTIME_DIR="}, QStringList{"XDG_RUNTIME_DIR=" + closed}}) {
        const Ended second = startBeside(app, variables);
        ASSERT_TRUE(second.finished) << variables.join(' ').toStdString() << ": a second program ran";
        EXPECT_EQ(second.code, 0);
        // Looks for the message anywhere in the output, as other lines may come before it.
        EXPECT_TRUE(second.err.contains("Quillane is already running with the data in " + app.dataFolder()))
            << second.err.toStdString();
    }
    const QByteArray log = RunningApp::readFile(app.dataFolder() + "/logs/Quillane.log");
    EXPECT_EQ(log.count("App launched"), 1) << log.toStdString();
    EXPECT_EQ(app.stopWith(SIGTERM), 0) << app.process().readAll().toStdString();
}

// A start while the running program quits waits for it to be gone and runs itself.
TEST_F(OneInstance, AStartDuringAQuitRunsOnceTheQuitIsThrough) {
    RunningApp app("start-during-quit");
    ASSERT_NE(launch(app), 0u);
    QProcess next;
    next.setProcessEnvironment(app.environment());
    next.setProcessChannelMode(QProcess::MergedChannels);
    // The signal goes out before the next start, and nothing waits for the first program to end in
    // between, so the two overlap.
    ASSERT_TRUE(signalChild(app.process(), SIGTERM));
    next.start(QUILLANE_EXECUTABLE, {});
    ASSERT_TRUE(next.waitForStarted(5000));
    ASSERT_TRUE(app.process().waitForFinished(5000));
    const QString log = app.dataFolder() + "/logs/Quillane.log";
    // Both runs write to one log: the first launch accounts for one entry, and the second appears
    // only once the waiting start has really launched.
    EXPECT_TRUE(QTest::qWaitFor([&] { return RunningApp::readFile(log).count("App launched") == 2; }, 10000))
        << next.readAll().toStdString();
    EXPECT_EQ(next.state(), QProcess::Running) << next.readAll().toStdString();
    EXPECT_TRUE(signalChild(next, SIGTERM));
    EXPECT_TRUE(next.waitForFinished(5000));
}

// Two starts at one instant: one runs, and the other brings its line down.
TEST_F(OneInstance, OfTwoStartsAtOnceOneRunsAndTheOtherBringsItsLineDown) {
    // Only lends its environment and folders here; its own process is never started.
    RunningApp app("start-race");
    QProcess first, second;
    for (QProcess* start : {&first, &second}) {
        start->setProcessEnvironment(app.environment());
        start->start(QUILLANE_EXECUTABLE, {});
    }
    // Which of the two gives way is left to chance, so the wait ends as soon as either has exited.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return first.state() == QProcess::NotRunning || second.state() == QProcess::NotRunning;
    }, 15000));
    QProcess& loser = first.state() == QProcess::NotRunning ? first : second;
    QProcess& winner = &loser == &first ? second : first;
    // Also catches the case where both gave way and nobody was left running.
    EXPECT_EQ(winner.state(), QProcess::Running);
    EXPECT_EQ(loser.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(loser.readAllStandardError()), alreadyRunning + "\n");
    EXPECT_TRUE(signalChild(winner, SIGTERM));
    EXPECT_TRUE(winner.waitForFinished(5000));
}
