// The sounds' connection to PulseAudio: the test session's server, one of the test's own that it
// stops and starts again, and none at all.
#include "platform/SoundServer.h"
#include "platform/PulseSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace quillane;
using namespace quillane::test;

namespace {

const QString tink = QStringLiteral(":/sounds/Tink.wav");
const QString pop = QStringLiteral(":/sounds/Pop.wav");

// Lines of the app's log while it lives, from whichever thread wrote them.
class LogCapture {
public:
    LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::keep); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    static QStringList linesWith(const QString& text) {
        QMutexLocker locker(&mutex());
        return lines().filter(text);
    }

private:
    static QMutex& mutex() {
        static QMutex guard;
        return guard;
    }
    static QStringList& lines() {
        static QStringList kept;
        return kept;
    }
    static void keep(QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (context.category && QByteArray(context.category) == "app.quillane.Quillane.line") {
            QMutexLocker locker(&mutex());
            lines().append(text);
        }
    }
    QtMessageHandler previous_;
};

// An environment variable set for the test's span, then put back.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
        qputenv(name, value.toUtf8());
    }
    ~EnvironmentValue() {
        if (had_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray previous_;
};

// A PulseAudio server of the test's own, with a null sink, that can be stopped and started
// again at the same address.
class PrivatePulse {
public:
    PrivatePulse() {
        QDir(folder_.path()).mkpath("home");
        QDir(folder_.path()).mkpath("runtime");
        QFile::setPermissions(folder_.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile script(folder_.filePath("private.pa"));
        if (script.open(QIODevice::WriteOnly))
            script.write("load-module module-null-sink sink_name=private_null\n"
                         "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                         folder_.filePath("native").toUtf8() + "\nset-default-sink private_null\n");
    }
    ~PrivatePulse() { stop(); }

    QString address() const { return "unix:" + folder_.filePath("native"); }
    QString problem() const { return problem_; }

    bool start() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", folder_.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", folder_.filePath("home"));
        environment.insert("XDG_RUNTIME_DIR", folder_.filePath("runtime"));
        // Off the session bus, whose PulseAudio names the session's server holds.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder_.filePath("no-bus"));
        daemon_.setProcessEnvironment(environment);
        QStringList arguments{"--daemonize=no",
                              "--exit-idle-time=-1",
                              "--use-pid-file=no",
                              "-n",
                              "-F",
                              folder_.filePath("private.pa")};
        if (getuid() == 0)
            arguments << "--system=false"
                      << "--disallow-exit";
        daemon_.start("pulseaudio", arguments);
        QString error;
        if (QTest::qWaitFor([&] { return pactl({"info"}, &error, address()).has_value(); }, 10000))
            return true;
        problem_ = error + ' ' + QString::fromLocal8Bit(daemon_.readAllStandardError());
        return false;
    }
    void stop() {
        if (daemon_.state() == QProcess::NotRunning)
            return;
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000))
            daemon_.kill();
        daemon_.waitForFinished(2000);
    }

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QString problem_;
};

// This process's playback streams seen on the server, by index, with their media names, while
// the event loop runs for `ms` milliseconds or until `count` are seen.
QMap<int, QString> ourStreamsSeen(int count, int ms, const QString& server = {}) {
    QMap<int, QString> seen;
    const QDeadlineTimer deadline(ms);
    while (seen.size() < count && !deadline.hasExpired()) {
        for (const QJsonObject& input :
             listedFor("sink-inputs", QCoreApplication::applicationPid(), server))
            seen.insert(input.value("index").toInt(),
                        input.value("properties").toObject().value("media.name").toString());
        QTest::qWait(10);
    }
    return seen;
}

// The sounds of this process's playback streams on the server that are not among `known`, in
// order of name ("Pop Tink"), seen while the event loop runs for up to `ms` milliseconds or
// until `count` are seen.
std::string newStreams(QMap<int, QString>& known, int count, int ms, const QString& server = {}) {
    const QMap<int, QString> seen = ourStreamsSeen(known.size() + count, ms, server);
    QStringList added;
    for (auto stream = seen.begin(); stream != seen.end(); ++stream) {
        if (!known.contains(stream.key()))
            added.append(stream.value().section('-', -1));
    }
    known.insert(seen);
    added.sort();
    return added.join(' ').toStdString();
}

bool ourStreamsEnded() {
    return QTest::qWaitFor(
        [] { return listedFor("sink-inputs", QCoreApplication::applicationPid()).isEmpty(); },
        5000);
}

// This process's threads named for the sounds (the kernel keeps 15 characters of a name).
QSet<QString> soundThreads() {
    QSet<QString> threads;
    for (const QString& thread :
         QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name("/proc/self/task/" + thread + "/comm");
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "app.quillane.so")
            threads.insert(thread);
    }
    return threads;
}

// How often the thread has been switched out, whether it slept or was made to give way.
qint64 contextSwitches(const QString& thread) {
    QFile status("/proc/self/task/" + thread + "/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    qint64 switches = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:") ||
            line.startsWith("nonvoluntary_ctxt_switches:"))
            switches += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return switches;
}

struct ProbeRun {
    bool finished = false;
    int exitCode = -1;
    QStringList played; // "Tink true 1234" for each play
    int quitMs = -1;    // from the end of the event loop to the application gone
    QString errors;
};

// Runs sound_probe with `arguments`; `whileRunning`, when given, is called with the probe's
// process id once it has started.
ProbeRun runProbe(const QStringList& arguments, const QProcessEnvironment& environment,
                  const std::function<void(qint64)>& whileRunning = {}) {
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(QUILLANE_SOUND_PROBE), arguments);
    ProbeRun run;
    if (!probe.waitForStarted(5000))
        return run;
    if (whileRunning)
        whileRunning(probe.processId());
    run.finished = probe.waitForFinished(8000) && probe.exitStatus() == QProcess::NormalExit;
    if (!run.finished)
        probe.kill();
    run.exitCode = probe.exitCode();
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n')) {
        if (line.startsWith("played "))
            run.played.append(line.mid(7));
        else if (line.startsWith("quit in "))
            run.quitMs = line.mid(8).toInt();
    }
    run.errors = QString::fromLocal8Bit(probe.readAllStandardError());
    return run;
}

} // namespace

// Plays asked before the connection, and then the upload, are ready wait for them; none is lost.
TEST(SoundServer, PlaysAskedBeforeTheConnectionIsReadyAreAllHeard) {
    const QString problem = pulseProblem();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    SoundServer sounds;
    sounds.play(tink, 0.5);
    sounds.play(tink, 0.5);
    sounds.play(pop, 0.5);
    QMap<int, QString> streams;
    EXPECT_EQ(newStreams(streams, 3, 3000), "Pop Tink Tink");
}

// Nothing connects before the first play; after it, the thread serving the connection sleeps
// until the next one.
TEST(SoundServer, ConnectsOnTheFirstPlayAndThenSleeps) {
    const QString problem = pulseProblem();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QSet<QString> before = soundThreads();
    SoundServer sounds;
    QTest::qWait(200);
    EXPECT_EQ(soundThreads(), before) << "a thread started before any play";

    sounds.play(pop, 0.5);
    QSet<QString> started;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !(started = soundThreads() - before).isEmpty(); }, 2000));
    ASSERT_EQ(started.size(), 1);
    ASSERT_EQ(ourStreamsSeen(1, 3000).size(), 1);
    ASSERT_TRUE(ourStreamsEnded());
    QTest::qWait(500);
    const QString thread = *started.begin();
    const qint64 settled = contextSwitches(thread);
    ASSERT_GE(settled, 0);
    QTest::qWait(3000);
    EXPECT_EQ(contextSwitches(thread), settled) << "the idle connection wakes its thread";
}

// When the server goes away, that is logged once, and a play while it is gone is dropped
// without another line; the first play after it is back connects again, and every sound is
// uploaded anew, since the new server's cache is empty.
TEST(SoundServer, DropsPlaysWhileTheServerIsGoneAndReconnectsWhenItIsBack) {
    PrivatePulse daemon;
    ASSERT_TRUE(daemon.start()) << daemon.problem().toStdString();
    const EnvironmentValue server("PULSE_SERVER", daemon.address());
    const LogCapture log;
    SoundServer sounds;
    QMap<int, QString> streams;
    sounds.play(tink, 0.5);
    sounds.play(pop, 0.5);
    ASSERT_EQ(newStreams(streams, 2, 3000, daemon.address()), "Pop Tink");

    daemon.stop();
    ASSERT_TRUE(
        QTest::qWaitFor([] { return LogCapture::linesWith("No sound server").size() == 1; }, 3000))
        << "losing the server went unnoticed";
    sounds.play(tink, 0.5);
    QTest::qWait(500);
    EXPECT_EQ(LogCapture::linesWith("No sound server").size(), 1) << "the missing server is said once";

    ASSERT_TRUE(daemon.start()) << daemon.problem().toStdString();
    streams.clear();
    sounds.play(tink, 0.5);
    EXPECT_EQ(newStreams(streams, 2, 1500, daemon.address()), "Tink")
        << "the play dropped while the server was gone must not sound now";
    sounds.play(pop, 0.5);
    EXPECT_EQ(newStreams(streams, 1, 3000, daemon.address()), "Pop");
    EXPECT_EQ(listedFor("samples", QCoreApplication::applicationPid(), daemon.address()).size(), 2);
}

// The program, quitting, leaves none of its samples in the server's cache, and is not held up
// doing so.
TEST(SoundServer, TheProgramTakesItsSamplesAlongWhenItQuits) {
    const QString problem = pulseProblem();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    qint64 pid = 0;
    bool uploaded = false;
    const ProbeRun run = runProbe(
        {"1500", "Tink", "Pop"}, QProcessEnvironment::systemEnvironment(), [&](qint64 probe) {
            pid = probe;
            uploaded = QTest::qWaitFor([&] { return listedFor("samples", pid).size() == 2; }, 3000);
        });
    EXPECT_TRUE(uploaded) << "the probe's two sounds never reached the server's cache";
    ASSERT_TRUE(run.finished) << "the probe did not quit: " << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.played.size(), 2);
    EXPECT_TRUE(listedFor("samples", pid).isEmpty()) << "samples were left in the server's cache";
    EXPECT_GE(run.quitMs, 0);
    EXPECT_LT(run.quitMs, 300);
}

// With no server to be had, each play still returns at once and plays nothing, the missing
// server is logged once (not once a play), and the program quits normally.
TEST(SoundServer, WithoutAServerPlaysReturnAtOnceAndOnlyLog) {
    const QTemporaryDir nowhere;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PULSE_SERVER", "unix:" + nowhere.filePath("no-such-socket"));
    const ProbeRun run = runProbe({"300", "Tink", "Tink", "Glass"}, environment);
    ASSERT_TRUE(run.finished) << "the probe did not quit: " << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.played.size(), 3) << run.errors.toStdString();
    for (const QString& play : run.played) {
        SCOPED_TRACE(play.toStdString());
        EXPECT_EQ(play.section(' ', 1, 1), "true");
        EXPECT_LT(play.section(' ', 2, 2).toLongLong(), 100'000) << "microseconds";
    }
    EXPECT_EQ(run.errors.count("No sound server"), 1) << run.errors.toStdString();
    EXPECT_GE(run.quitMs, 0);
    EXPECT_LT(run.quitMs, 300);
}
