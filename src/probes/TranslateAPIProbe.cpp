/*
 * Checks the key store and, when a key is handed in, the remote translation service, and returns
 * the findings as lines of text. The round trip comes first and needs no key from the caller;
 * without one the run ends there and no request is made. The connection test receives the key
 * directly, so it does not depend on the key having been stored.
 */
#include "probes/TranslateAPIProbe.h"

#include "core/QuillaneLog.h"
#include "probes/ProbeWait.h"
#include "translation/KeyVault.h"
#include "translation/TranslationAPI.h"

#include <QStringList>
#include <QUuid>

namespace quillane {

namespace {

// Trimmed, an empty key removing the item; a refusal is only logged.
void store(const QString& key, const QString& account) {
    if (!KeyVault::write(key.trimmed(), account))
        QuillaneLog::write(QStringLiteral("Translation: the keychain refused the key — left unchanged"));
}

QString roundTrip() {
    const QString account = TranslateAPIProbe::selfTestAccount;
    const std::optional<QString> previous = KeyVault::read(account);
    // A fresh UUID each time, so a value left behind by an earlier run cannot pass for a
    // successful write.
    const QString throwaway =
        QStringLiteral("probe-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    store(throwaway, account);
    const std::optional<QString> back = KeyVault::read(account);
    QString verdict = QStringLiteral("ok");
    // An empty optional also differs from the throw-away key, so a failed read lands here. The
    // verdict only says whether something came back and never shows the value.
    if (back != throwaway)
        verdict = QStringLiteral("FAILED — got ") + (back.value_or(QString()).isEmpty()
                                                         ? QStringLiteral("nothing")
                                                         : QStringLiteral("something else"));
    QStringList lines{QStringLiteral("keychain write then read: ") + verdict};
    // When there was no earlier key this passes an empty string, which removes the item again. The
    // comparison below therefore treats a missing item and an empty one as equal.
    store(previous.value_or(QString()), account);
    const bool restored = KeyVault::read(account).value_or(QString()) == previous.value_or(QString());
    lines.append(QStringLiteral("previous key restored: ") +
                 (restored ? QStringLiteral("yes") : QStringLiteral("no")));
    return lines.join(u'\n');
}

QString connectionTest(const QString& key) {
    QObject context;
    bool done = false;
    QString text;
    // The callback writes to locals by reference, so this function has to stay on the stack while
    // an answer may still come; waitFor holds it here until `done` or the limit.
    TranslationAPI::test(
        &context,
        [&](bool ok, const QString& detail) {
            text = (ok ? QStringLiteral("ok · ") : QStringLiteral("failed · ")) + detail;
            done = true;
        },
        key);
    waitFor([&] { return done; }, 40);
    return QStringLiteral("test: ") + (done ? text : QStringLiteral("no answer in 40 s"));
}

} // namespace

std::optional<QString> TranslateAPIProbe::run(const std::optional<QString>& handedIn, bool keep) {
    QStringList lines{QStringLiteral("translate api probe:"), roundTrip()};
    if (!handedIn || handedIn->isEmpty()) {
        lines.append(QStringLiteral("no QUILLANE_TRANSLATE_KEY given — the address was not asked"));
        return lines.join(u'\n');
    }
    if (keep)
        store(*handedIn, KeyVault::account);
    lines.append(QStringLiteral("model ") + TranslationAPI::model());
    lines.append(QStringLiteral("address ") + TranslationAPI::endpoint());
    // Trimmed in the same way as store() does, so the key tested equals the one that would be
    // kept.
    lines.append(connectionTest(handedIn->trimmed()));
    if (keep)
        lines.append(QStringLiteral("key left in the keychain: yes"));
    return lines.join(u'\n');
}

} // namespace quillane
