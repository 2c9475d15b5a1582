#include "translation/KeyVault.h"

#include "core/QuillaneLog.h"
#include "platform/SecretStore.h"

#include <QStringDecoder>

namespace quillane {

std::optional<QString> KeyVault::read() {
    return read(account);
}

bool KeyVault::write(const QString& key) {
    return write(key, account);
}

std::optional<QString> KeyVault::read(const QString& accountName) {
    const SecretStore::Answer answer = SecretStore::read(service, accountName);
    if (answer.status != SecretStore::Status::ok)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString key = utf8(answer.bytes);
    if (utf8.hasError())
        return std::nullopt;
    return key;
}

bool KeyVault::write(const QString& key, const QString& accountName) {
    if (key.isEmpty()) {
        const SecretStore::Status status = SecretStore::remove(service, accountName).status;
        return status == SecretStore::Status::ok || status == SecretStore::Status::absent;
    }
    const SecretStore::Answer answer = SecretStore::write(service, accountName, key.toUtf8());
    if (answer.status == SecretStore::Status::ok)
        return true;
    QuillaneLog::write(QStringLiteral("Translation: keychain write failed — ") + answer.error);
    return false;
}

} // namespace quillane
