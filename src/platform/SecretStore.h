#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

namespace quillane {

// The user's secret store (the Secret Service, through QtKeychain): one secret per service and
// account. Each call comes in two forms: one that waits, from any thread, and one that returns
// at once and answers later on the thread of a context object (for the main thread, which must
// never wait on the store). Either answers within `patienceMs`: a store that is not there, or
// does not answer, is a failure, never a prompt or a hang. The store's own work runs on one thread of ours, "app.quillane.keychain". Nothing is
// ever kept in plain text when the store is missing. QtKeychain lives in a module of ours
// (`libquillane_keychain.so`) opened with the first call.
class SecretStore {
public:
    static constexpr int patienceMs = 3000;

    enum class Status { ok, absent, failed };
    struct Answer {
        Status status = Status::failed;
        // The secret's bytes (read only).
        QByteArray bytes = {};
        // Why it failed, in the store's words; never holds the secret.
        QString error = {};
    };

    static Answer read(const QString& service, const QString& account);
    // Replaces whatever the item held.
    static Answer write(const QString& service, const QString& account, const QByteArray& bytes);
    // `absent` when there was nothing to remove.
    static Answer remove(const QString& service, const QString& account);

    // The same three without waiting: `done` runs on the thread of `context` (which runs an
    // event loop), unless `context` is gone by then.
    using Done = std::function<void(const Answer&)>;
    static void read(const QString& service, const QString& account, QObject* context, Done done);
    static void write(const QString& service, const QString& account, const QByteArray& bytes,
                      QObject* context, Done done);
    static void remove(const QString& service, const QString& account, QObject* context, Done done);
};

} // namespace quillane
