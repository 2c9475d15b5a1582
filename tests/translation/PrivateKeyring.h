#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quillane::test {

// A D-Bus session of this test process's own with gnome-keyring on it, unlocked, so that the
// secret store's tests never share an item with another test. The desktop's secret store
// binds to the session bus once per process, so the first use decides: call
// PrivateKeyring::shared() before anything reads a secret. Everything started here stops
// with the process.
class PrivateKeyring {
public:
    // What holds the secret store's name on the bus.
    enum class Keeper {
        gnomeKeyring,
        nobody, // a bus without a secret store
        silent, // a process that takes the name and never answers
    };

    // This process's own keyring, kept by `keeper` on the first call; its bus becomes this
    // process's session bus, and stays up until the process has ended.
    static PrivateKeyring& shared(Keeper keeper = Keeper::gnomeKeyring);

    // A bus for another process to use (address()); this process's bus stays as it is.
    explicit PrivateKeyring(Keeper keeper);
    ~PrivateKeyring();

    // Empty when the bus (and the keeper) are up; otherwise what is missing.
    const QString& failure() const { return failure_; }
    const QString& address() const { return address_; }

    // The keeper stops answering (it is stopped, its messages wait on its socket) until the
    // Silence ends: a keyring that is there but silent.
    class Silence {
    public:
        explicit Silence(PrivateKeyring& keyring);
        ~Silence();
        // The keeper answers again, before the Silence ends.
        void end();

    private:
        qint64 pid_;
    };

private:
    bool startBus();
    bool startKeyring();
    bool startSilentKeeper();
    bool waitForSecrets();

    QTemporaryDir dir_;
    QProcess bus_;
    QProcess keyring_;
    QString address_;
    QString failure_;
};

} // namespace quillane::test
