#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace quillane {

// One running program per user and X display. The first start holds an exclusive flock on
// "Quillane-<uid>-<display>.lock" in the runtime folder (the kernel lets go of it when the
// process ends, however it ends) and listens on the local socket beside it. A later start
// finds the lock taken and, instead of running beside the first, asks it through that socket
// to come forward. A program that is quitting has stopped listening: a start then waits for
// it to be gone and runs itself. Costs one open, one flock and one listening socket at launch,
// and nothing while idle. (That no two programs share a data folder is `DataLock`'s.)
class InstanceLock : public QObject {
    Q_OBJECT
public:
    enum class Start {
        // This start holds the lock: it runs.
        running,
        // Another program runs here and was asked to come forward.
        cameForward,
        // Another program holds the lock but neither answered nor went within the wait.
        noAnswer,
    };

    explicit InstanceLock(QObject* parent = nullptr);
    ~InstanceLock() override;

    // Takes the lock, or asks the program that holds it to come forward; a program that is
    // quitting (it no longer listens) is waited for, `waitMs` at most, and then this start runs.
    Start start(int waitMs);
    // Takes the lock and starts listening; false when another process holds the lock.
    bool acquire();
    // From a start that lost: asks the running program to come forward and waits for its
    // answer. False when it could not be reached within `timeoutMs`, or does not listen.
    bool askRunningToComeForward(int timeoutMs);
    // The program is quitting: it no longer answers, and starts wait for its end.
    void stopAnswering();

    // The lock file and the socket of this user on the display DISPLAY names.
    static QString lockPath();
    static QString socketPath();

signals:
    // Another start asked this program to come forward.
    void comeForwardAsked();

private:
    static QString baseName();
    void answer();

    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
};

} // namespace quillane
