#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace quillane {

// The remote translation engine's API key, kept in the user's secret store as one item
// (service "com.kestrova.quillane.translation", account "apiKey") and nowhere else: never in
// the settings file, the log or a report. Bounded in time: a store that is missing or silent
// reads as no key. The main thread uses the forms that answer later; the ones that wait are
// for other threads and the harnesses.
class KeyVault {
public:
    static inline const QString service = QStringLiteral("com.kestrova.quillane.translation");
    static inline const QString account = QStringLiteral("apiKey");

    // The key exactly as stored; none when there is no item, the store refuses or does not
    // answer, or the bytes are not UTF-8.
    static std::optional<QString> read();
    // Stores the key exactly as given (an empty key removes the item); true when the store
    // holds that key afterwards (or, for an empty key, no item).
    static bool write(const QString& key);

    // The same two under another account (the remote engine's self-test keeps its throw-away
    // key apart from the user's).
    static std::optional<QString> read(const QString& accountName);
    static bool write(const QString& key, const QString& accountName);

    // The same without waiting: `done` runs on the thread of `context` (which runs an event
    // loop), unless `context` is gone by then.
    static void read(QObject* context, std::function<void(std::optional<QString>)> done,
                     const QString& accountName = account);
    static void write(const QString& key, QObject* context, std::function<void(bool)> done,
                      const QString& accountName = account);
};

} // namespace quillane
