/*
 * The notes deck is turned into JSON and back, and its file is read and written as a whole. Reads
 * and direct saves first flush the shared store writer, so they never overtake a background save
 * still waiting there. Direct and background saves share one write routine and report their
 * outcome to `SaveTrouble` under the same name, "notes". Decoding is all or nothing, and only
 * `load` sets an undecodable file aside.
 */
#include "core/NoteStore.h"

#include "core/DecodeError.h"
#include "core/RecordingStore.h"
#include "platform/AppPaths.h"
#include "core/SaveTrouble.h"
#include "platform/AtomicFile.h"
#include "platform/DamagedFile.h"
#include "platform/StoreWriter.h"
#include "platform/SystemLog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quillane {

namespace {

QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Only a missing key is refused here; a JSON null passes and is left to the value's own decoder.
// The result refers to the argument, so a caller passing a temporary has to copy it within the
// same expression, as `fromJson` does.
const QJsonValue& required(const QJsonValue& value, const char* key) {
    if (value.isUndefined())
        throw DecodeError(std::string("No value for key \"") + key + "\" in a note entry.");
    return value;
}

} // namespace

QByteArray NoteStore::Entry::toJsonBytes() const {
    // QJsonObject sorts its keys; the stored order is "payload", "origin", "id".
    QByteArray bytes = QByteArrayLiteral("{\"payload\":");
    bytes += compact(payload.toJson());
    bytes += QByteArrayLiteral(",\"origin\":");
    bytes += compact(origin.toJson());
    bytes += QByteArrayLiteral(",\"id\":\"");
    bytes += id.toString(QUuid::WithoutBraces).toUpper().toLatin1();
    bytes += QByteArrayLiteral("\"}");
    return bytes;
}

NoteStore::Entry NoteStore::Entry::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        throw DecodeError("Expected a note entry object.");
    const QJsonObject object = json.toObject();
    const QJsonValue payload = required(object.value(QLatin1String("payload")), "payload");
    const QJsonValue origin = required(object.value(QLatin1String("origin")), "origin");
    const QJsonValue id = required(object.value(QLatin1String("id")), "id");
    // An id that is not a string becomes the null UUID, so the one check below refuses a wrong
    // type, malformed text and an all-zero id alike.
    const QUuid uuid = id.isString() ? QUuid::fromString(id.toString()) : QUuid();
    if (uuid.isNull())
        throw DecodeError("Invalid \"id\" in a note entry.");
    return Entry{Payload::fromJson(payload), Origin::fromJson(origin), uuid};
}

NoteStore& NoteStore::shared() {
    static NoteStore store(AppPaths::dataPath(QStringLiteral("Notes.json")));
    return store;
}

NoteStore::NoteStore(QString path) : path_(std::move(path)) {}

// An empty deck is written as "[]", which decodes to an empty list, whereas an empty file does not
// decode at all.
QByteArray NoteStore::encode(const QList<Entry>& entries) {
    QByteArray bytes(1, '[');
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            bytes += ',';
        bytes += entries[i].toJsonBytes();
    }
    bytes += ']';
    return bytes;
}

std::optional<QList<NoteStore::Entry>> NoteStore::decode(const QByteArray& bytes) {
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isArray())
        return std::nullopt;
    QList<Entry> entries;
    try {
        for (const QJsonValue& value : document.array())
            entries.append(Entry::fromJson(value));
    } catch (const DecodeError&) {
        // One bad entry gives up the whole list, so a partly read deck is never mistaken for the
        // full one. Exceptions other than `DecodeError` pass through.
        return std::nullopt;
    }
    return entries;
}

QList<NoteStore::Entry> NoteStore::read(const QString& path) {
    // What this program handed the writer is on disk first.
    StoreWriter::shared().flush();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decode(file.readAll()).value_or(QList<Entry>{});
}

QList<NoteStore::Entry> NoteStore::load() const {
    StoreWriter::shared().flush();
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Closed before the file may be set aside, so that this function holds no open handle on it by
    // then.
    file.close();
    if (auto entries = decode(bytes))
        return *entries;
    // An empty or blank file does not decode either, but it has no content worth keeping and is
    // left where it is.
    if (!bytes.trimmed().isEmpty())
        DamagedFile::setAside(path_, QStringLiteral("notes"));
    return {};
}

std::optional<QString> NoteStore::write(const QString& path, const QList<Entry>& entries) {
    QString error;
    // The folder has to exist before the write; if making it fails, the write is not tried and
    // `error` holds the folder's failure.
    if (!RecordingStore::makeFolders(QFileInfo(path).path(), &error) ||
        !AtomicFile::write(path, encode(entries), 0600, &error))
        return error;
    return std::nullopt;
}

bool NoteStore::save(const QList<Entry>& entries) {
    // After what the writer may still hold, so that this save is the last.
    StoreWriter::shared().flush();
    if (const std::optional<QString> failure = write(path_, entries)) {
        SaveTrouble::shared().failed(QStringLiteral("notes"), *failure);
        return false;
    }
    SaveTrouble::shared().succeeded(QStringLiteral("notes"));
    return true;
}

void NoteStore::saveInBackground(const QList<Entry>& entries, QObject* context, std::function<void(bool)> done) {
    // Path and entries are captured by value, so the job depends neither on this store nor on the
    // caller's list once the call returns. Encoding happens inside the job as well. The outcome is
    // reported before `done` runs, and `done` may be empty.
    StoreWriter::shared().write(
        path_, [path = path_, entries] { return write(path, entries); }, context,
        [done = std::move(done)](const std::optional<QString>& failure) {
            SaveTrouble::shared().report(QStringLiteral("notes"), failure);
            if (done)
                done(!failure);
        });
}

} // namespace quillane
