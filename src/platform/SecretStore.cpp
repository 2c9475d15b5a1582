#include "platform/SecretStore.h"

#include "platform/LoadedModule.h"

namespace quillane {

namespace {

template <typename Function> Function* function(const char* name) {
    static LoadedModule keychain(QStringLiteral("libquillane_keychain.so"),
                                 QStringLiteral(QUILLANE_KEYCHAIN_MODULE));
    return reinterpret_cast<Function*>(keychain.resolve(name));
}

const SecretStore::Answer noModule{
    SecretStore::Status::failed, {}, QStringLiteral("the secret store module could not be loaded")};

} // namespace

SecretStore::Answer SecretStore::read(const QString& service, const QString& account) {
    auto* read = function<Answer(const QString&, const QString&)>("quillane_keychain_read");
    return read ? read(service, account) : noModule;
}

SecretStore::Answer SecretStore::write(const QString& service, const QString& account,
                                       const QByteArray& bytes) {
    auto* write = function<Answer(const QString&, const QString&, const QByteArray&)>(
        "quillane_keychain_write");
    return write ? write(service, account, bytes) : noModule;
}

SecretStore::Answer SecretStore::remove(const QString& service, const QString& account) {
    auto* remove = function<Answer(const QString&, const QString&)>("quillane_keychain_remove");
    return remove ? remove(service, account) : noModule;
}

} // namespace quillane
