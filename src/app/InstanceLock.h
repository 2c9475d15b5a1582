#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace quillane {

// One running program per user and X display. The first start holds an exclusive flock on
// "Quillane-<uid>-<display>.lock" in the runtime folder (the kernel lets go of it when the
// process ends, however it ends) and listens on the local socket beside it. A later start
// finds the lock taken and, instead of running beside the first, asks it through that socket
// to come forward. Costs one open, one flock and one listening socket at launch, and nothing
// while idle.
class InstanceLock : public QObject {
    Q_OBJECT
public:
    explicit InstanceLock(QObject* parent = nullptr);
    ~InstanceLock() override;

    // Takes the lock and starts listening; false when another process holds the lock.
    bool acquire();
    // From a start that lost: asks the running program to come forward and waits for its
    // answer. False when it could not be reached within `timeoutMs`.
    bool askRunningToComeForward(int timeoutMs);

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
