/*
 * Turns the secret store's answers into a key or a yes/no for reading, storing and removing the
 * translation key. The waiting forms and the ones that answer later pass their answers through the
 * same helpers, so an answer means the same in both. No copy of the key is kept between calls.
 */
#include "translation/KeyVault.h"

#include "core/QuillaneLog.h"
#include "platform/SecretStore.h"

#include <QStringDecoder>

namespace quillane {

namespace {

std::optional<QString> keyOf(const SecretStore::Answer& answer) {
    if (answer.status != SecretStore::Status::ok)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end of the bytes an error instead of a state held
    // for a next chunk.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder returns a lazy object, and it is the conversion to QString that decodes; with
    // `auto` here, hasError() would be asked before anything was decoded.
    const QString key = utf8(answer.bytes);
    if (utf8.hasError())
        return std::nullopt;
    return key;
}

// An absent item counts as removed, since the wanted end state holds, so clearing a key twice
// succeeds both times.
bool removed(const SecretStore::Answer& answer) {
    return answer.status == SecretStore::Status::ok || answer.status == SecretStore::Status::absent;
}

bool written(const SecretStore::Answer& answer) {
    if (answer.status == SecretStore::Status::ok)
        return true;
    QuillaneLog::write(QStringLiteral("Translation: keychain write failed — ") + answer.error);
    return false;
}

} // namespace

std::optional<QString> KeyVault::read() {
    return read(account);
}

bool KeyVault::write(const QString& key) {
    return write(key, account);
}

std::optional<QString> KeyVault::read(const QString& accountName) {
    return keyOf(SecretStore::read(service, accountName));
}

bool KeyVault::write(const QString& key, const QString& accountName) {
    if (key.isEmpty())
        return removed(SecretStore::remove(service, accountName));
    return written(SecretStore::write(service, accountName, key.toUtf8()));
}

void KeyVault::read(QObject* context, std::function<void(std::optional<QString>)> done,
                    const QString& accountName) {
    SecretStore::read(service, accountName, context,
                      [done](const SecretStore::Answer& answer) { done(keyOf(answer)); });
}

void KeyVault::write(const QString& key, QObject* context, std::function<void(bool)> done,
                     const QString& accountName) {
    // `done` is copied into the callback because the answer may come after this call has returned.
    if (key.isEmpty())
        return SecretStore::remove(service, accountName, context,
                                   [done](const SecretStore::Answer& answer) { done(removed(answer)); });
    SecretStore::write(service, accountName, key.toUtf8(), context,
                       [done](const SecretStore::Answer& answer) { done(written(answer)); });
}

} // namespace quillane
