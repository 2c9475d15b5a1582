#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace quillane {

// The user's settings, under the app's own keys, in $XDG_CONFIG_HOME/Quillane/Quillane.conf.
// The file holds one JSON object so that bools, numbers, dates and data keep their types
// across a restart. A missing key, or one of the wrong type, reads as the caller's default.
class Defaults {
public:
    static Defaults& shared();

    // A store over any file of this format (the former identifier's settings, tests).
    explicit Defaults(const QString& filePath);
    ~Defaults();

    QString filePath() const;
    bool contains(const QString& key) const;
    QVariant value(const QString& key) const;

    bool boolValue(const QString& key, bool fallback = false) const;
    int intValue(const QString& key, int fallback = 0) const;
    double doubleValue(const QString& key, double fallback = 0) const;
    QString stringValue(const QString& key, const QString& fallback = {}) const;
    QStringList stringList(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QDateTime> date(const QString& key) const;

    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);
    QStringList keys() const;

    // Writes pending changes to disk (also done on destruction and by Qt's own timer).
    void sync();

    // Re-opens the shared store at the current XDG location (tests change XDG_CONFIG_HOME).
    static void reopenShared();
    // Puts `store` in the shared store's place and hands back the store it replaces (none when
    // the shared store was not open yet); handing that back later puts it in place again.
    static std::unique_ptr<Defaults> swapShared(std::unique_ptr<Defaults> store);

    static QString defaultFilePath();

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace quillane
