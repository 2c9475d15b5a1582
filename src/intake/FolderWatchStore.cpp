#include "intake/FolderWatchStore.h"

#include "intake/Inbox.h"
#include "platform/Defaults.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringDecoder>

namespace quillane {

namespace {

// A JSON string literal, quotes and escapes included.
QByteArray jsonString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QString withSlash(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

bool isSameOrInside(const QString& inner, const QString& outer) {
    return inner == outer || inner.startsWith(withSlash(outer));
}

// The path with every link resolved; for a path that does not exist (yet), its nearest
// existing folder resolved and the rest of the path kept as written.
QString canonical(const QString& path) {
    const QString clean = QDir::cleanPath(QDir::isAbsolutePath(path)
                                              ? path
                                              : QDir::current().absoluteFilePath(path));
    const QString resolved = QFileInfo(clean).canonicalFilePath();
    if (!resolved.isEmpty())
        return resolved;
    const QFileInfo info(clean);
    if (info.isRoot() || clean == QLatin1String("/"))
        return clean;
    return withSlash(canonical(info.absolutePath())) + info.fileName();
}

std::optional<FolderWatchStore::Entry> entryFrom(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue bookmark = object.value(QLatin1String("bookmark"));
    const QJsonValue enabled = object.value(QLatin1String("enabled"));
    const QJsonValue name = object.value(QLatin1String("name"));
    if (!value.isObject() || !id.isString() || !bookmark.isString() || !enabled.isBool() ||
        !name.isString())
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(id.toString());
    if (uuid.isNull() || id.toString().size() != 36)
        return std::nullopt;
    const auto data = QByteArray::fromBase64Encoding(bookmark.toString().toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (!data)
        return std::nullopt;
    return FolderWatchStore::Entry{uuid, *data, enabled.toBool(), name.toString()};
}

} // namespace

QList<FolderWatchStore::Entry> FolderWatchStore::entries() {
    const std::optional<QByteArray> stored = Defaults::shared().data(key);
    if (!stored)
        return {};
    return decode(*stored).value_or(QList<Entry>{});
}

void FolderWatchStore::setEntries(const QList<Entry>& entries) {
    Defaults::shared().set(key, encode(entries));
}

bool FolderWatchStore::isWatchable(const QString& folder) {
    const QString chosen = canonical(folder);
    const QString pictures = canonical(Inbox::folder());
    return !isSameOrInside(chosen, pictures) && !isSameOrInside(pictures, chosen);
}

std::optional<QByteArray> FolderWatchStore::bookmark(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return std::nullopt;
    const QString path = info.canonicalFilePath();
    if (path.isEmpty())
        return std::nullopt;
    return path.toUtf8();
}

std::optional<QString> FolderWatchStore::resolve(const QByteArray& bookmark) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString path = utf8.decode(bookmark);
    if (utf8.hasError() || !path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
        return std::nullopt;
    if (!QFileInfo(path).isDir())
        return std::nullopt;
    return QDir::cleanPath(path);
}

std::optional<FolderWatchStore::Entry> FolderWatchStore::add(const QString& folder) {
    if (!isWatchable(folder))
        return std::nullopt;
    QList<Entry> list = entries();
    const QString target = canonical(folder);
    for (const Entry& entry : list) {
        const std::optional<QString> resolved = resolve(entry.bookmark);
        if (resolved && canonical(*resolved) == target)
            return std::nullopt;
    }
    const std::optional<QByteArray> made = bookmark(folder);
    if (!made) {
        qCWarning(lineLog, "Could not bookmark %s", qUtf8Printable(folder));
        return std::nullopt;
    }
    const Entry entry{QUuid::createUuid(), *made, true, QFileInfo(QDir::cleanPath(folder)).fileName()};
    list.append(entry);
    setEntries(list);
    return entry;
}

bool FolderWatchStore::replace(const QUuid& id, const QString& folder) {
    if (!isWatchable(folder))
        return false;
    QList<Entry> list = entries();
    const auto entry = std::find_if(list.begin(), list.end(),
                                    [&](const Entry& candidate) { return candidate.id == id; });
    if (entry == list.end())
        return false;
    const std::optional<QByteArray> made = bookmark(folder);
    if (!made) {
        qCWarning(lineLog, "Could not re-bookmark %s", qUtf8Printable(folder));
        return false;
    }
    entry->bookmark = *made;
    entry->name = QFileInfo(QDir::cleanPath(folder)).fileName();
    setEntries(list);
    return true;
}

void FolderWatchStore::remove(const QUuid& id) {
    QList<Entry> list = entries();
    list.removeIf([&](const Entry& entry) { return entry.id == id; });
    setEntries(list);
}

void FolderWatchStore::setEnabled(const QUuid& id, bool enabled) {
    QList<Entry> list = entries();
    for (Entry& entry : list) {
        if (entry.id == id) {
            entry.enabled = enabled;
            setEntries(list);
            return;
        }
    }
}

QByteArray FolderWatchStore::encode(const QList<Entry>& entries) {
    QByteArray json = "[";
    for (const Entry& entry : entries) {
        if (json.size() > 1)
            json += ',';
        json += "{\"id\":" + jsonString(entry.id.toString(QUuid::WithoutBraces).toUpper()) +
                ",\"bookmark\":" + jsonString(QString::fromLatin1(entry.bookmark.toBase64())) +
                ",\"enabled\":" + (entry.enabled ? "true" : "false") +
                ",\"name\":" + jsonString(entry.name) + '}';
    }
    return json + ']';
}

std::optional<QList<FolderWatchStore::Entry>> FolderWatchStore::decode(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<Entry> list;
    for (const QJsonValue& value : document.array()) {
        std::optional<Entry> entry = entryFrom(value);
        if (!entry)
            return std::nullopt;
        list.append(std::move(*entry));
    }
    return list;
}

} // namespace quillane
