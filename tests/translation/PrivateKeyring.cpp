/*
 * Runs a private session bus as a child process and, if asked, a second child that holds the name
 * org.freedesktop.secrets on it. The bus has to come first, because its address is known only once
 * the daemon prints it and then goes into the keeper's environment. A started keeper is not yet a
 * ready one, so both ways of starting it end by polling the bus until the name has an owner.
 * Problems are kept as text for failure() instead of being thrown, so callers look there before
 * they use the bus.
 */
#include "PrivateKeyring.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>

namespace quillane::test {

namespace {

// The child goes when this process goes, however it ends.
void dieWithParent(QProcess& process) {
    // Runs in the child between fork and exec, where only async-signal-safe calls are allowed; the
    // setting survives the exec. It has to be installed before start(). The kernel ties the signal
    // to the thread that forked, so start the children from a thread that outlives their use.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

} // namespace

// processId() is 0 when no keeper runs, and then no signal may be sent: kill() with pid 0 would
// stop this process's own group.
PrivateKeyring::Silence::Silence(PrivateKeyring& keyring) : pid_(keyring.keyring_.processId()) {
    if (pid_ > 0)
        ::kill(pid_t(pid_), SIGSTOP);
}

PrivateKeyring::Silence::~Silence() { end(); }

void PrivateKeyring::Silence::end() {
    if (pid_ > 0)
        ::kill(pid_t(pid_), SIGCONT);
    // Makes a second call harmless, as the destructor calls end() again after an explicit one.
    pid_ = 0;
}

PrivateKeyring& PrivateKeyring::shared(Keeper keeper) {
    // Never destroyed: once GLib's session connection is on this bus, the bus closing under it
    // makes GLib raise SIGTERM in this process, which could land while the process ends and
    // turn a passed test into a killed one. The bus ends after the process (PR_SET_PDEATHSIG).
    static PrivateKeyring* const keyring = [keeper] {
        auto* made = new PrivateKeyring(keeper);
        // Only a working bus is published. After a failure the variable keeps its old value, so a
        // test must check failure() before it touches secrets.
        if (made->failure().isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", made->address().toUtf8());
        return made;
    }();
    return *keyring;
}

// Without a bus there is no address to hand to a keeper, so none is started.
PrivateKeyring::PrivateKeyring(Keeper keeper) {
    if (!startBus())
        return;
    if (keeper == Keeper::gnomeKeyring)
        startKeyring();
    else if (keeper == Keeper::silent)
        startSilentKeeper();
}

// The keeper goes before the bus it is connected to, with up to two seconds for each. End a
// Silence first: a stopped process does not handle SIGTERM until it continues.
PrivateKeyring::~PrivateKeyring() {
    for (QProcess* process : {&keyring_, &bus_}) {
        process->terminate();
        process->waitForFinished(2000);
    }
}

bool PrivateKeyring::startBus() {
    const QString config = dir_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        failure_ = QStringLiteral("cannot write ") + config;
        return false;
    }
    // No service activation: a missing service fails at once.
    file.write(QStringLiteral(
                   "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                   "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                   "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                   "<auth>EXTERNAL</auth><policy context=\"default\">"
                   "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                   "<allow own=\"*\"/></policy></busconfig>\n")
                   .arg(dir_.path())
                   .toUtf8());
    // Closing flushes the configuration to disk before the daemon reads it.
    file.close();
    dieWithParent(bus_);
    // With --nofork the daemon stays the direct child, so the parent-death signal and terminate()
    // reach it. The address goes to standard output, descriptor 1, which is read below.
    bus_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                               QStringLiteral("--nofork"),
                                               QStringLiteral("--print-address=1")});
    if (!bus_.waitForStarted(5000) || !bus_.waitForReadyRead(5000)) {
        failure_ = QStringLiteral("dbus-daemon did not start (Debian package dbus)");
        return false;
    }
    // The configuration names only a directory, and the daemon picks the socket's name in it, so
    // this line is the one source of the full address.
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    return !address_.isEmpty();
}

// Owns the secret store's name on the bus and never reads a message.
bool PrivateKeyring::startSilentKeeper() {
    // A changed copy for the child; this process's own environment stays as it is.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    keyring_.setProcessEnvironment(environment);
    dieWithParent(keyring_);
    // The sleep keeps the connection open, and with it the name, for ten minutes at most.
    keyring_.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import dbus, time\n"
                                   "bus = dbus.SessionBus()\n"
                                   "bus.request_name('org.freedesktop.secrets')\n"
                                   "time.sleep(600)\n")});
    if (!keyring_.waitForStarted(5000) || !waitForSecrets()) {
        failure_ = QStringLiteral("the silent keeper did not take the name (python3-dbus)");
        return false;
    }
    return true;
}

bool PrivateKeyring::startKeyring() {
    if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty()) {
        failure_ = QStringLiteral("gnome-keyring-daemon is not installed (Debian package "
                                  "gnome-keyring)");
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    // Both directories lie in the temporary one, which keeps the daemon's sockets and keyring
    // files apart from the user's.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
    keyring_.setProcessEnvironment(environment);
    // Brings standard error into readAll(), so that the failure text below can quote it.
    keyring_.setProcessChannelMode(QProcess::MergedChannels);
    dieWithParent(keyring_);
    keyring_.start(QStringLiteral("gnome-keyring-daemon"),
                   {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                    QStringLiteral("--components=secrets")});
    if (!keyring_.waitForStarted(5000)) {
        failure_ = QStringLiteral("gnome-keyring-daemon did not start");
        return false;
    }
    // The password goes in before this thread blocks, which it does while waiting below.
    keyring_.write("quillane-test");
    keyring_.waitForBytesWritten(5000);
    // The end of input tells the daemon that the password is complete.
    keyring_.closeWriteChannel();

    if (!waitForSecrets()) {
        failure_ = QStringLiteral("gnome-keyring did not take its name on the private bus: ") +
                   QString::fromUtf8(keyring_.readAll());
        return false;
    }
    return true;
}

// Asked with dbus-send, not through Qt's own bus thread, so that this process's first bus
// connection is the secret store's.
bool PrivateKeyring::waitForSecrets() {
    QElapsedTimer waited;
    waited.start();
    // The limit is checked between attempts, and one attempt may take five seconds, so the wait
    // can come close to fifteen.
    while (waited.elapsed() < 10'000) {
        QProcess ask;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        ask.setProcessEnvironment(environment);
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                   QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                   QStringLiteral("org.freedesktop.DBus.GetNameOwner"),
                   QStringLiteral("string:org.freedesktop.secrets")});
        // GetNameOwner answers with an error while nobody owns the name, which makes dbus-send
        // exit with a non-zero code.
        if (ask.waitForFinished(5000) && ask.exitStatus() == QProcess::NormalExit &&
            ask.exitCode() == 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace quillane::test
