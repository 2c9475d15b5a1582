/*
 * Turns the clipboard history into a JSON array and back, and sorts out which entries survive
 * loading. load() passes the file through decode(), settleDates() and sortOut(), in that order;
 * save() and saveInBackground() share write(), which reuses the JSON of unchanged entries. load()
 * and save() first flush the store writer, so a queued write is neither missed by a read nor able
 * to land after a newer save. The JSON cache is shared with the writer's thread and guarded by its
 * own mutex.
 */
#include "core/Attic.h"

#include "core/DecodeError.h"
#include "platform/AppPaths.h"
#include "platform/AppleDate.h"
#include "core/SaveTrouble.h"
#include "platform/AtomicFile.h"
#include "platform/DamagedFile.h"
#include "platform/StoreWriter.h"
#include "platform/Defaults.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace quillane {

namespace {

const QString historyFileName = QStringLiteral("History.json");

// Absent and null both mean "not stored".
bool isAbsent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

// A single item that is not a string throws, and as decode() catches nothing, the whole history
// then counts as unreadable.
QStringList stringList(const QJsonValue& value) {
    if (!value.isArray())
        throw DecodeError("Invalid \"qrcodes\" in a history entry.");
    QStringList list;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString())
            throw DecodeError("Invalid \"qrcodes\" in a history entry.");
        list.append(item.toString());
    }
    return list;
}

// Creates the missing folders of `path`, each with 0700; folders that exist keep theirs.
bool makeMissingFolders(const QString& path, QString* error) {
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).absolutePath();
    // Parents are made first. The recursion ends at a folder that exists, or at the root, whose
    // parent is itself.
    if (parent != clean && !makeMissingFolders(parent, error))
        return false;
    // The second look at the folder covers one that something else created in the meantime:
    // mkdir() fails then, yet the folder is there.
    if (QDir().mkdir(clean, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner) ||
        QFileInfo(clean).isDir())
        return true;
    *error = QStringLiteral("cannot create the folder ") + clean;
    return false;
}

} // namespace

QJsonObject Attic::Entry::toJson() const {
    QJsonObject object;
    object.insert(QStringLiteral("payload"), payload.toJson());
    object.insert(QStringLiteral("origin"), origin.toJson());
    object.insert(QStringLiteral("id"), id.toString(QUuid::WithoutBraces).toUpper());
    if (rich)
        object.insert(QStringLiteral("rich"), rich->toJson());
    // A stored false is written as well, so that unset and false stay different after reading back
    // and the entry still compares equal.
    if (pinned)
        object.insert(QStringLiteral("pinned"), *pinned);
    if (qrcodes)
        object.insert(QStringLiteral("qrcodes"), QJsonArray::fromStringList(*qrcodes));
    if (ocr)
        object.insert(QStringLiteral("ocr"), *ocr);
    return object;
}

Attic::Entry Attic::Entry::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        throw DecodeError("Expected a history entry object.");
    const QJsonObject object = json.toObject();
    Entry entry;
    entry.payload = Payload::fromJson(object.value(QStringLiteral("payload")));
    entry.origin = Origin::fromJson(object.value(QStringLiteral("origin")));

    const QJsonValue id = object.value(QStringLiteral("id"));
    entry.id = QUuid::fromString(id.toString());
    // A value that is no string or no UUID is refused, because sortOut() and the JSON cache tell
    // entries apart by this identifier.
    if (!id.isString() || entry.id.isNull())
        throw DecodeError("Missing or invalid \"id\" in a history entry.");

    if (const QJsonValue rich = object.value(QStringLiteral("rich")); !isAbsent(rich))
        entry.rich = RichText::fromJson(rich);
    if (const QJsonValue pinned = object.value(QStringLiteral("pinned")); !isAbsent(pinned)) {
        if (!pinned.isBool())
            throw DecodeError("Invalid \"pinned\" in a history entry.");
        entry.pinned = pinned.toBool();
    }
    if (const QJsonValue codes = object.value(QStringLiteral("qrcodes")); !isAbsent(codes))
        entry.qrcodes = stringList(codes);
    if (const QJsonValue ocr = object.value(QStringLiteral("ocr")); !isAbsent(ocr)) {
        if (!ocr.isString())
            throw DecodeError("Invalid \"ocr\" in a history entry.");
        entry.ocr = ocr.toString();
    }
    return entry;
}

Attic::Attic() : path_(AppPaths::dataPath(historyFileName)) {}

int Attic::retentionDays() {
    const int stored = Defaults::shared().intValue(QStringLiteral("retentionDays"),
                                                   defaultRetentionDays);
    switch (stored) {
    case 7:
    case 14:
    case 30:
    case 90:
        return stored;
    default:
        return defaultRetentionDays;
    }
}

QDateTime Attic::cutoff(const QDate& today, int days) {
    // With 14 days on 20 March this is the start of 6 March. An entry from that very moment stays,
    // as sortOut() drops only earlier ones.
    const QDateTime start = today.addDays(-days).startOfDay();
    // If no valid date comes out, a date thousands of years back stands in, so that nothing
    // expires by mistake.
    return start.isValid() ? start : QDateTime::fromMSecsSinceEpoch(0, Qt::UTC).addYears(-4000);
}

QList<Attic::Entry> Attic::decode(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodeError(error.errorString().toStdString());
    if (!document.isArray())
        throw DecodeError("The history is not a list of entries.");
    const QJsonArray array = document.array();
    QList<Entry> entries;
    entries.reserve(array.size());
    // One bad entry throws out of the loop, so the caller gets the full list or none of it.
    for (const QJsonValue& value : array)
        entries.append(Entry::fromJson(value));
    return entries;
}

QByteArray Attic::encode(const QList<Entry>& entries) {
    QJsonArray array;
    for (const Entry& entry : entries)
        array.append(entry.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Builds the array's text by hand from one piece of JSON per entry, so that only new or changed
// entries are converted again.
QByteArray Attic::encodeReusing(const QList<Entry>& entries, EncodedEntries& cache) {
    // Held for the whole build, since a save on the main thread and one on the writer's thread may
    // use the same cache.
    const std::lock_guard lock(cache.mutex);
    QHash<QUuid, Encoded>& encoded_ = cache.entries;
    QHash<QUuid, Encoded> encoded;
    encoded.reserve(entries.size());
    QByteArray bytes;
    bytes.reserve(entries.size() * 400);
    bytes.append('[');
    for (const Entry& entry : entries) {
        // The identifier alone is not enough: an entry can change and keep it, for instance when
        // it is pinned, so the whole entry is compared before its JSON is reused.
        const auto cached = encoded_.constFind(entry.id);
        QByteArray json = cached != encoded_.constEnd() && cached->entry == entry
                              ? cached->json
                              : QJsonDocument(entry.toJson()).toJson(QJsonDocument::Compact);
        // More than the opening bracket means that an entry is already there and a comma is due.
        if (bytes.size() > 1)
            bytes.append(',');
        bytes.append(json);
        // The JSON is moved away here, so it must have been appended first.
        encoded.insert(entry.id, {entry, std::move(json)});
    }
    bytes.append(']');
    // The new table replaces the old one, so entries no longer in the list leave the cache as
    // well.
    encoded_ = std::move(encoded);
    return bytes;
}

bool Attic::pictureIsGone(const Entry& entry) {
    const Payload::Image* image = entry.payload.asImage();
    // An address that is not a local file gives an empty path and therefore counts as gone.
    return image && !QFileInfo::exists(image->url.toLocalFile());
}

Attic::Loaded Attic::sortOut(const QList<Entry>& entries, const QDateTime& cutoff) {
    Loaded loaded;
    QSet<QUuid> seen;
    seen.reserve(entries.size());
    int repeated = 0;
    for (const Entry& entry : entries) {
        // Card identifiers must be unique on the line: the first entry of an identifier wins,
        // and later ones are left out without letting go of anything of theirs.
        if (seen.contains(entry.id)) {
            ++repeated;
            continue;
        }
        // Noted before the checks below, so an entry that is dropped still keeps later ones with
        // its identifier out.
        seen.insert(entry.id);
        const bool expired = !entry.isPinned() && entry.origin.at < cutoff;
        if (expired || pictureIsGone(entry))
            loaded.dropped.append(entry);
        else
            loaded.kept.append(entry);
    }
    if (repeated > 0)
        qCWarning(lineLog, "The history repeats the identifiers of %d entries; they were left out",
                  repeated);
    // If all kept entries together fit under the cap, the unpinned ones do too, and no second pass
    // is needed.
    if (loaded.kept.size() <= unpinnedCap)
        return loaded;

    QList<Entry> capped;
    capped.reserve(loaded.kept.size());
    int unpinned = 0;
    for (const Entry& entry : std::as_const(loaded.kept)) {
        // Pinned entries pass without being counted. Of 1005 kept entries with 3 pinned, 1002 are
        // unpinned, so the last 2 unpinned ones in list order are dropped.
        if (entry.isPinned() || unpinned < unpinnedCap) {
            unpinned += entry.isPinned() ? 0 : 1;
            capped.append(entry);
        } else {
            loaded.dropped.append(entry);
        }
    }
    loaded.kept = std::move(capped);
    return loaded;
}

int Attic::settleDates(QList<Entry>& entries, const QDateTime& now) {
    const QDateTime firstPossible = AppleDate::fromSeconds(0);
    int settled = 0;
    for (Entry& entry : entries) {
        const QDateTime& at = entry.origin.at;
        if (at.isValid() && at >= firstPossible && at <= now)
            continue;
        entry.origin.at = now;
        ++settled;
    }
    return settled;
}

Attic::Loaded Attic::load() const {
    // What this program handed the writer is on disk first.
    StoreWriter::shared().flush();
    QFile file(path_);
    // A file that cannot be opened, as on a first launch, reads as no cards.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    file.close();
    QList<Entry> entries;
    try {
        entries = decode(bytes);
    } catch (const DecodeError& error) {
        qCWarning(lineLog, "Could not read the history: %s", error.what());
        // A file that is empty or only white space holds nothing worth setting aside.
        if (!bytes.trimmed().isEmpty())
            DamagedFile::setAside(path_, QStringLiteral("history"));
        return {};
    }
    // Has to run before sortOut(), which would drop an unpinned entry dated 1970 as expired.
    if (const int settled = settleDates(entries, QDateTime::currentDateTimeUtc()))
        qCWarning(lineLog,
                  "The history dates %d entries before 2001, in the future or not at all; "
                  "they were kept and dated now",
                  settled);
    return sortOut(entries, cutoff(QDate::currentDate(), retentionDays()));
}

std::optional<QString> Attic::write(const QString& path, const QList<Entry>& entries, EncodedEntries& encoded) {
    QString error;
    // The folders come first, and nothing is encoded when they cannot be made.
    if (!makeMissingFolders(QFileInfo(path).absolutePath(), &error) ||
        !AtomicFile::write(path, encodeReusing(entries, encoded), 0600, &error))
        return error;
    return std::nullopt;
}

bool Attic::save(const QList<Entry>& entries) {
    entries_ = entries;
    // After what the writer may still hold, so that this save is the last.
    StoreWriter::shared().flush();
    if (const std::optional<QString> failure = write(path_, entries, *encoded_)) {
        SaveTrouble::shared().failed(QStringLiteral("history"), *failure);
        return false;
    }
    SaveTrouble::shared().succeeded(QStringLiteral("history"));
    return true;
}

void Attic::saveInBackground(const QList<Entry>& entries, QObject* context, std::function<void(bool)> done) {
    entries_ = entries;
    // The job holds copies of the path and the list and a share of the cache, not this object, so
    // it can still run after the Attic is gone.
    StoreWriter::shared().write(
        path_, [path = path_, entries, encoded = encoded_] { return write(path, entries, *encoded); }, context,
        [done = std::move(done)](const std::optional<QString>& failure) {
            // The outcome is reported before `done` runs, and also when no `done` was given.
            SaveTrouble::shared().report(QStringLiteral("history"), failure);
            if (done)
                done(!failure);
        });
}

} // namespace quillane
