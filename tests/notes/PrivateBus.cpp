/*
 * Starts a dbus-daemon in a temporary folder and python-dbusmock processes on it, and talks to
 * both through named Qt connections. The constructor writes the configuration, launches the daemon
 * and reads its address, on which everything later depends. Failures are not thrown but kept as
 * text in failure_, which callers check first. After a mock is started or stopped the bus is
 * polled for its name, and calls to a mock block until answered or timed out.
 */
#include "PrivateBus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>

namespace quillane::test {

namespace {

// Debian's interpreter: python3-dbusmock is installed for it, another python3 earlier on
// PATH may lack it.
const QString python = QStringLiteral("/usr/bin/python3");

// unix:dir lets the daemon choose the socket's name inside the folder, which is why the address
// has to be read from its output.
QString busConfig(const QString& folder) {
    return QStringLiteral(
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
               "1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
               "<auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n")
        .arg(folder);
}

} // namespace

PrivateBus::PrivateBus() {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        failure_ = QStringLiteral("dbus-daemon is not installed (Debian package dbus)");
        return;
    }
    const QString config = dir_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(busConfig(dir_.path()).toUtf8()) < 0) {
        failure_ = QStringLiteral("cannot write ") + config;
        return;
    }
    // Flushes the buffered text to disk before the daemon reads it.
    file.close();
    // --nofork keeps the daemon our direct child, so terminate() and the parent-death signal reach
    // it.
    startWithParent(daemon_, QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                     QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000)) {
        failure_ = QStringLiteral("dbus-daemon did not start: ") + daemon_.errorString();
        return;
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address_.isEmpty())
        failure_ = QStringLiteral("dbus-daemon gave no address");
}

// Mocks go first while their bus still runs, then the connections, then the daemon. A process that
// outlasts its three seconds is killed by the QProcess destructor.
PrivateBus::~PrivateBus() {
    for (Mock& mock : mocks_) {
        mock.process->terminate();
        mock.process->waitForFinished(3000);
    }
    for (const QString& name : std::as_const(connectionNames_))
        QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        daemon_.waitForFinished(3000);
    }
}

// A test that dies must not leave its bus behind: the children would keep the test's output
// open and hold up ctest.
void PrivateBus::startWithParent(QProcess& process, const QString& program,
                                 const QStringList& arguments) {
    // Runs in the child between fork and exec, so it has to be set before start(). Linux ties the
    // signal to the thread that forked, not to the whole process.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process.start(program, arguments);
}

// connectToBus would hand back the existing connection for a name already in use, so the name
// joins this object's address and a running count: the third one ends in -2.
QDBusConnection PrivateBus::connect() {
    const QString name =
        QStringLiteral("private-bus-%1-%2").arg(quintptr(this), 0, 16).arg(connectionNames_.size());
    connectionNames_.append(name);
    return QDBusConnection::connectToBus(address_, name);
}

// Reuses the first connection, whoever opened it; when startMock ran first that is one made here,
// and a client connected later has its own.
QDBusConnection PrivateBus::control() {
    if (connectionNames_.isEmpty())
        return connect();
    return QDBusConnection(connectionNames_.first());
}

bool PrivateBus::waitForName(const QString& busName, bool present) {
    QDBusConnection probe = control();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        if (probe.interface()->isServiceRegistered(busName).value() == present)
            return true;
        QCoreApplication::processEvents();
        QThread::msleep(30);
    }
    return false;
}

bool PrivateBus::startMock(const QString& templateName, const QString& busName,
                           const QString& parameters) {
    if (!failure_.isEmpty())
        return false;
    if (!QFileInfo::exists(python) ||
        QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) != 0) {
        failure_ = QStringLiteral("python3-dbusmock is not installed for ") + python;
        return false;
    }
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the mock's --session at this bus instead of the desktop's. The rest of the
    // environment is copied because setProcessEnvironment replaces it whole.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("-m"), QStringLiteral("dbusmock"),
                          QStringLiteral("--session"), QStringLiteral("--template"), templateName};
    if (!parameters.isEmpty())
        arguments << QStringLiteral("--parameters") << parameters;
    startWithParent(*process, python, arguments);
    if (!process->waitForStarted(5000)) {
        failure_ = QStringLiteral("dbusmock did not start: ") + process->errorString();
        return false;
    }
    // Stored before the wait, so the destructor stops the process even when the name does not
    // appear.
    mocks_.push_back(Mock{busName, std::move(process)});
    if (!waitForName(busName, true)) {
        failure_ = QStringLiteral("dbusmock did not take ") + busName;
        return false;
    }
    return true;
}

void PrivateBus::stopMock(const QString& busName) {
    for (Mock& mock : mocks_) {
        if (mock.busName == busName && mock.process->state() != QProcess::NotRunning) {
            mock.process->terminate();
            mock.process->waitForFinished(3000);
        }
    }
    // A later startMock for this name could otherwise take the old owner for the new one.
    waitForName(busName, false);
}

QDBusMessage PrivateBus::mockCall(const QString& busName, const QString& path,
                                  const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        busName, path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
    message.setArguments(arguments);
    return control().call(message, QDBus::Block, 5000);
}

QList<QVariantList> PrivateBus::callsOf(const QString& busName, const QString& path,
                                        const QString& method) {
    // The reply is an array of structures, each a time stamp and an argument list. A failed call
    // gives an empty list, the same as no calls.
    const QDBusMessage reply = mockCall(busName, path, QStringLiteral("GetMethodCalls"), {method});
    QList<QVariantList> calls;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return calls;
    // const selects the reading overload of beginStructure(). Fields come in order, so the unused
    // stamp has to be read too.
    const QDBusArgument array = reply.arguments().first().value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        quint64 stamp = 0;
        QVariantList arguments;
        array.beginStructure();
        array >> stamp >> arguments;
        array.endStructure();
        calls.append(arguments);
    }
    array.endArray();
    return calls;
}

} // namespace quillane::test
