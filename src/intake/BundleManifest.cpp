/*
 * Turns a bundle's manifest into compact JSON and back. decode is strict about types and gives no
 * value on the first mismatch, so a caller never sees a half-filled manifest. The optional scope
 * keeps two cases apart that must not be mixed up: no scope stands for all options, an empty scope
 * for none. encode and decode both preserve that difference, and packedScope resolves it.
 */
#include "intake/BundleManifest.h"

#include "platform/AppleDate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quillane {

namespace {

// JSON numbers arrive as doubles, so whole values are picked out here: 3 and 3.0 give 3, while
// 3.5, 2147483648 (one above INT_MAX) and the text "3" give none. Negative whole numbers pass.
std::optional<int> integer(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != double(qint64(number)) || number < INT_MIN || number > INT_MAX)
        return std::nullopt;
    return int(number);
}

} // namespace

SyncScope BundleManifest::packedScope() const {
    if (scope)
        return *scope;
    const QList<SyncOption>& all = SyncOptionNames::allCases();
    return SyncScope(all.cbegin(), all.cend());
}

QByteArray BundleManifest::encode() const {
    QJsonObject object;
    object.insert(QStringLiteral("version"), version);
    object.insert(QStringLiteral("exportedAt"), AppleDate::toSeconds(exportedAt));
    object.insert(QStringLiteral("notes"), notes);
    object.insert(QStringLiteral("history"), history);
    object.insert(QStringLiteral("pictures"), pictures);
    object.insert(QStringLiteral("recordings"), recordings);
    // Written for an empty scope as well; leaving the key out would turn "nothing" into
    // "everything" on reading.
    if (scope)
        object.insert(QStringLiteral("scope"),
                      QJsonArray::fromStringList(SyncOptionNames::sortedRawValues(*scope)));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<BundleManifest> BundleManifest::decode(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const auto version = integer(object, "version");
    const auto notes = integer(object, "notes");
    const auto history = integer(object, "history");
    const auto pictures = integer(object, "pictures");
    const auto recordings = integer(object, "recordings");
    const QJsonValue exportedAt = object.value(QStringLiteral("exportedAt"));
    // The optionals are tested for presence, not for their value, so a count of 0 is accepted.
    // exportedAt may have a fraction, unlike the counts. Any whole version is passed on as read,
    // without a comparison to currentVersion.
    if (!version || !notes || !history || !pictures || !recordings || !exportedAt.isDouble())
        return std::nullopt;

    BundleManifest manifest;
    manifest.version = *version;
    manifest.exportedAt = AppleDate::fromSeconds(exportedAt.toDouble());
    manifest.notes = *notes;
    manifest.history = *history;
    manifest.pictures = *pictures;
    manifest.recordings = *recordings;
    if (object.contains(QStringLiteral("scope"))) {
        const QJsonValue scope = object.value(QStringLiteral("scope"));
        // A "scope" that is present but null or of another type rejects the manifest; it is not
        // treated as absent.
        if (!scope.isArray())
            return std::nullopt;
        SyncScope options;
        for (const QJsonValue& name : scope.toArray()) {
            if (!name.isString())
                return std::nullopt;
            if (const std::optional<SyncOption> option = SyncOptionNames::fromRawValue(name.toString()))
                options.insert(*option);
        }
        // Set even when no name was recognised: a list of unknown names alone gives an empty
        // scope, not all options.
        manifest.scope = options;
    }
    return manifest;
}

} // namespace quillane
