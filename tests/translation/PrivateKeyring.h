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
    static PrivateKeyring& shared();

    // Empty when the keyring answers; otherwise what is missing.
    const QString& failure() const { return failure_; }

private:
    PrivateKeyring();
    ~PrivateKeyring();
    bool startBus();
    bool startKeyring();
    bool waitForSecrets();

    QTemporaryDir dir_;
    QProcess bus_;
    QProcess keyring_;
    QString address_;
    QString failure_;
};

} // namespace quillane::test
