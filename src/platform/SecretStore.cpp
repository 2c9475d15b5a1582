/*
 * Forwards reading, writing and removing secrets to a keychain module whose functions are looked
 * up by name. The forms that return an Answer pass the module's own straight back. The forms with
 * a context give the module a reply that posts the answer to the thread that made the call, so
 * that thread must be the context's and must run an event loop. A module that cannot be used is
 * reported as a failed answer through the same two routes.
 */
#include "platform/SecretStore.h"

#include "platform/LoadedModule.h"

#include <QPointer>

namespace quillane {

namespace {

LoadedModule& keychainModule() {
    static LoadedModule keychain(QStringLiteral("libquillane_keychain.so"),
                                 QStringLiteral(QUILLANE_KEYCHAIN_MODULE));
    return keychain;
}

const SecretStore::Answer noModule{
    SecretStore::Status::failed, {}, QStringLiteral("the secret store module could not be loaded")};

using Reply = std::function<void(const SecretStore::Answer&)>;

// The answer, taken on the keychain thread, carried to the context's thread. The relay lives on
// that thread and is deleted only by the call posted to it, so it is always there to post to;
// the context itself is looked at only on its own thread.
Reply relayed(QObject* context, SecretStore::Done done) {
    // Created on the calling thread, which becomes its home, and without a parent. The reply is
    // meant to be called once: the posted call frees the relay, and a reply never called leaves it
    // allocated.
    auto* relay = new QObject;
    return [relay, guard = QPointer<QObject>(context), done](const SecretStore::Answer& answer) {
        QMetaObject::invokeMethod(
            relay,
            [relay, guard, done, answer] {
                // Deletion is put off because the relay is still receiving this very call.
                relay->deleteLater();
                // A context destroyed in the meantime drops the answer, and done is not run.
                if (guard)
                    done(answer);
            },
            Qt::QueuedConnection);
    };
}

void answerNow(QObject* context, SecretStore::Done done, const SecretStore::Answer& answer) {
    // Goes through the queue too, so done never runs before the caller's own call has returned.
    relayed(context, std::move(done))(answer);
}

} // namespace

SecretStore::Answer SecretStore::read(const QString& service, const QString& account) {
    auto* read = keychainModule().function<Answer(const QString&, const QString&)>("quillane_keychain_read");
    return read ? read(service, account) : noModule;
}

SecretStore::Answer SecretStore::write(const QString& service, const QString& account,
                                       const QByteArray& bytes) {
    auto* write = keychainModule().function<Answer(const QString&, const QString&, const QByteArray&)>(
        "quillane_keychain_write");
    return write ? write(service, account, bytes) : noModule;
}

SecretStore::Answer SecretStore::remove(const QString& service, const QString& account) {
    auto* remove = keychainModule().function<Answer(const QString&, const QString&)>("quillane_keychain_remove");
    return remove ? remove(service, account) : noModule;
}

void SecretStore::read(const QString& service, const QString& account, QObject* context, Done done) {
    auto* start = keychainModule().function<void(const QString&, const QString&, const Reply&)>("quillane_keychain_start_read");
    if (!start)
        return answerNow(context, std::move(done), noModule);
    // The reply is a temporary passed by reference, so the module has to copy it to answer after
    // start returns.
    start(service, account, relayed(context, std::move(done)));
}

void SecretStore::write(const QString& service, const QString& account, const QByteArray& bytes,
                        QObject* context, Done done) {
    auto* start = keychainModule().function<void(const QString&, const QString&, const QByteArray&, const Reply&)>(
        "quillane_keychain_start_write");
    if (!start)
        return answerNow(context, std::move(done), noModule);
    start(service, account, bytes, relayed(context, std::move(done)));
}

void SecretStore::remove(const QString& service, const QString& account, QObject* context, Done done) {
    auto* start =
        keychainModule().function<void(const QString&, const QString&, const Reply&)>("quillane_keychain_start_remove");
    if (!start)
        return answerNow(context, std::move(done), noModule);
    start(service, account, relayed(context, std::move(done)));
}

} // namespace quillane
