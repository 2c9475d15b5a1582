#include "app/InstanceLock.h"

#include "app/TerminationSignals.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quillane {

namespace {

const QByteArray comeForwardRequest = QByteArrayLiteral("come-forward\n");
const QByteArray doneAnswer = QByteArrayLiteral("ok\n");

// DISPLAY without its screen number (":0" and ":0.0" are one display), fit for a file name.
QString displayName() {
    QString display = qEnvironmentVariable("DISPLAY");
    display.remove(QRegularExpression(QStringLiteral("\\.\\d+$")));
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return display.isEmpty() ? QStringLiteral("nodisplay") : display;
}

// How long a start waits for a connection, and for the answer of a program it reached.
constexpr int connectMs = 200;
constexpr int comeForwardAnswerMs = 10000;

qint64 remaining(const QElapsedTimer& timer, int timeoutMs) {
    return std::max<qint64>(0, timeoutMs - timer.elapsed());
}

} // namespace

InstanceLock::InstanceLock(QObject* parent) : QObject(parent) {}

InstanceLock::~InstanceLock() {
    // The socket goes before the lock, so that a start that wins the lock next finds no
    // socket of ours to talk to.
    if (server_)
        server_->close();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

QString InstanceLock::baseName() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/Quillane-") +
           QString::number(::getuid()) + QLatin1Char('-') + displayName();
}

QString InstanceLock::lockPath() { return baseName() + QStringLiteral(".lock"); }
QString InstanceLock::socketPath() { return baseName() + QStringLiteral(".socket"); }

bool InstanceLock::acquire() {
    const QString path = lockPath();
    // Close-on-exec: a program started from here must not keep the lock after we are gone.
    lockFd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) {
        qCWarning(lineLog, "Could not open %s (%s); starting without the one-instance lock",
                  qUtf8Printable(path), std::strerror(errno));
        return true;
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(lockFd_);
        lockFd_ = -1;
        if (error == EWOULDBLOCK)
            return false;
        qCWarning(lineLog, "Could not lock %s (%s); starting without the one-instance lock",
                  qUtf8Printable(path), std::strerror(error));
        return true;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceLock::answer);
    // Whatever socket is there was left by a start that was killed: the lock is ours.
    QLocalServer::removeServer(socketPath());
    if (!server_->listen(socketPath()))
        qCWarning(lineLog, "Could not listen on %s: %s", qUtf8Printable(socketPath()),
                  qUtf8Printable(server_->errorString()));
    return true;
}

void InstanceLock::answer() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            // About to quit: the start that asks must wait for this one to be gone, not rely on it.
            if (TerminationSignals::arrived()) {
                socket->disconnectFromServer();
                return;
            }
            if (socket->readLine() == comeForwardRequest) {
                emit comeForwardAsked();
                socket->write(doneAnswer);
            }
            socket->disconnectFromServer();
        });
    }
}

InstanceLock::Start InstanceLock::start(int waitMs) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (acquire())
            return Start::running;
        // A program that listens answers once its event loop runs, which a launch over a
        // full history can put off for seconds.
        if (askRunningToComeForward(comeForwardAnswerMs))
            return Start::cameForward;
        if (remaining(timer, waitMs) == 0)
            return Start::noAnswer;
        QThread::msleep(50);
    }
}

void InstanceLock::stopAnswering() {
    if (server_)
        server_->close();
}

bool InstanceLock::askRunningToComeForward(int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    QLocalSocket socket;
    // Not listening: starting (the lock is taken a moment before it listens) or quitting.
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(int(std::min<qint64>(connectMs, remaining(timer, timeoutMs)))))
        return false;
    socket.write(comeForwardRequest);
    if (!socket.waitForBytesWritten(int(remaining(timer, timeoutMs))))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(remaining(timer, timeoutMs))))
            return false;
    }
    return socket.readLine() == doneAnswer;
}

} // namespace quillane
