/*
 * Keeps typed settings in a QSettings store whose file format is a JSON object, converted by a
 * registered pair of read and write functions. Opening a store first makes folder and file
 * private, then moves a damaged file away, and only then lets QSettings read it. The typed getters
 * check the stored type and otherwise give the fallback or an empty result. One process-wide store
 * is opened on first use and can be reopened or swapped, which ends the use of references taken
 * from it earlier.
 */
#include "platform/Defaults.h"

#include "platform/AppPaths.h"
#include "platform/AppleDate.h"
#include "platform/DamagedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>

namespace quillane {

namespace {

// JSON has no bytes or dates, so each is stored as an object with one of these tags as its single
// key. Changing a tag makes values already on disk read back as plain maps.
const QString dataTag = QStringLiteral("@data");
const QString dateTag = QStringLiteral("@date");

// Works down through lists and maps, so bytes and dates nested in them keep their types as well.
// The two bytes "hi" become an object with the key "@data" and the text "aGk=".
QJsonValue toJson(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return QJsonObject{{dataTag, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QDateTime:
        return QJsonObject{{dateTag, AppleDate::toSeconds(value.toDateTime())}};
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QVariant& item : value.toList())
            array.append(toJson(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    default:
        return QJsonValue::fromVariant(value);
    }
}

// The reverse of `toJson`. An object is taken for bytes or a date only when the tag is its one
// key; with a second key beside it, it stays a map.
QVariant fromJson(const QJsonValue& value) {
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.size() == 1 && object.contains(dataTag))
            return QByteArray::fromBase64(object.value(dataTag).toString().toLatin1());
        if (object.size() == 1 && object.contains(dateTag))
            return AppleDate::fromSeconds(object.value(dateTag).toDouble());
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), fromJson(it.value()));
        return map;
    }
    if (value.isArray()) {
        QVariantList list;
        for (const QJsonValue& item : value.toArray())
            list.append(fromJson(item));
        return list;
    }
    return value.toVariant();
}

// The settings as one JSON object; none when the bytes are not one. No bytes (or blanks
// alone) are an empty object.
std::optional<QJsonObject> parse(const QByteArray& bytes) {
    // A newly created file has no bytes yet; counting it as damaged would set it aside on the
    // first start.
    if (bytes.trimmed().isEmpty())
        return QJsonObject();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Fills `map` only after the whole text has parsed, so a bad file adds no keys. False tells
// QSettings that the format is wrong.
bool readJson(QIODevice& device, QSettings::SettingsMap& map) {
    const std::optional<QJsonObject> parsed = parse(device.readAll());
    if (!parsed)
        return false;
    const QJsonObject& object = *parsed;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), fromJson(it.value()));
    return true;
}

// Top-level keys go in as they are: "a/b" stays one flat key and is not turned into nested
// objects. False on a failed write lets QSettings report the error.
bool writeJson(QIODevice& device, const QSettings::SettingsMap& map) {
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), toJson(it.value()));
    return device.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0;
}

// Each call of `registerFormat` takes up a new custom format, so the static registers it once and
// all stores share it. Keys differing only in case are different settings.
QSettings::Format jsonFormat() {
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("conf"), readJson, writeJson, Qt::CaseSensitive);
    return format;
}

std::unique_ptr<Defaults>& sharedSlot() {
    static std::unique_ptr<Defaults> slot;
    return slot;
}

// A number may change its type on the way through JSON: one set as an int can come back as a long
// long or a double. The getters therefore accept all of these; bools and numeric text are not
// numbers here.
bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// QSettings reads a file it cannot parse as empty and writes its next change over it: a
// damaged file is moved out of the way first, and every setting starts at its default.
void setAsideIfDamaged(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    if (!parse(bytes))
        DamagedFile::setAside(filePath, QStringLiteral("settings file"));
}

} // namespace

Defaults::Defaults(const QString& filePath) {
    // The settings name the user's folders and programs: for the user's eyes alone. A file
    // keeps its mode through every later write.
    AppPaths::makePrivateFolder(QFileInfo(filePath).absolutePath());
    AppPaths::makePrivateFile(filePath);
    setAsideIfDamaged(filePath);
    // QSettings may read the file from here on, so the damage check has to come before this line.
    settings_ = std::make_unique<QSettings>(filePath, jsonFormat());
}

Defaults::~Defaults() { settings_->sync(); }

QString Defaults::defaultFilePath() { return AppPaths::configFolder() + QStringLiteral("/Quillane.conf"); }

// The folder and file are prepared before the store opens. Do not keep the reference across
// `reopenShared` or `swapShared`: the first destroys the store behind it, the second gives it to
// the caller.
Defaults& Defaults::shared() {
    auto& slot = sharedSlot();
    if (!slot) {
        AppPaths::makePrivateFolder(AppPaths::configFolder());
        AppPaths::ensurePrivateFile(defaultFilePath());
        slot = std::make_unique<Defaults>(defaultFilePath());
    }
    return *slot;
}

// The new store is built before the assignment destroys the old one, whose destructor then writes
// its pending changes to its own path.
void Defaults::reopenShared() { sharedSlot() = std::make_unique<Defaults>(defaultFilePath()); }

// Passing null empties the slot, and the next `shared()` opens the default file again.
std::unique_ptr<Defaults> Defaults::swapShared(std::unique_ptr<Defaults> store) {
    std::swap(sharedSlot(), store);
    return store;
}

QString Defaults::filePath() const { return settings_->fileName(); }
bool Defaults::contains(const QString& key) const { return settings_->contains(key); }
QVariant Defaults::value(const QString& key) const { return settings_->value(key); }

// A stored number counts as true unless it is 0, so 2 reads as true; the text "true" gives the
// fallback.
bool Defaults::boolValue(const QString& key, bool fallback) const {
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    return fallback;
}

// A fraction is rounded by QVariant, not cut off: 2.7 reads as 3.
int Defaults::intValue(const QString& key, int fallback) const {
    const QVariant v = value(key);
    return isNumber(v) ? int(v.toLongLong()) : fallback;
}

double Defaults::doubleValue(const QString& key, double fallback) const {
    const QVariant v = value(key);
    return isNumber(v) ? v.toDouble() : fallback;
}

QString Defaults::stringValue(const QString& key, const QString& fallback) const {
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : fallback;
}

// A list set in this run may still be a QStringList, while one read from the file is a
// QVariantList; both are accepted. Items that are not text are dropped and the rest keep their
// order.
QStringList Defaults::stringList(const QString& key) const {
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QVariantList && v.typeId() != QMetaType::QStringList)
        return {};
    QStringList result;
    for (const QVariant& item : v.toList()) {
        if (item.typeId() == QMetaType::QString)
            result.append(item.toString());
    }
    return result;
}

// Stored empty bytes come back as an empty array, distinct from the nothing given for a missing
// key or another type.
std::optional<QByteArray> Defaults::data(const QString& key) const {
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

std::optional<QDateTime> Defaults::date(const QString& key) const {
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return v.toDateTime();
}

void Defaults::set(const QString& key, const QVariant& value) { settings_->setValue(key, value); }
// QSettings also removes the keys below this one: removing "a" takes "a/b" with it.
void Defaults::remove(const QString& key) { settings_->remove(key); }
QStringList Defaults::keys() const { return settings_->allKeys(); }
void Defaults::sync() { settings_->sync(); }

} // namespace quillane
