#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "core/Origin.h"
#include "core/Payload.h"
#include "core/RichText.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

namespace quillane {

// Keeps the clipboard deck between launches in "History.json" in the data folder. Reading
// applies the retention rules; writing replaces the whole file atomically.
class Attic {
public:
    // The stored form of one clipboard card.
    struct Entry {
        Payload payload;
        Origin origin;
        QUuid id;
        std::optional<RichText> rich;
        std::optional<bool> pinned;
        std::optional<QStringList> qrcodes;
        std::optional<QString> ocr;

        bool operator==(const Entry& other) const = default;
        bool isPinned() const { return pinned.value_or(false); }

        QJsonObject toJson() const;
        // Throws DecodeError when a required field is missing or a field has the wrong type.
        static Entry fromJson(const QJsonValue& json);
    };

    struct Loaded {
        QList<Entry> kept;
        QList<Entry> dropped;
    };

    static constexpr int unpinnedCap = 1000;
    static constexpr int defaultRetentionDays = 14;

    Attic();

    // Where "History.json" lives.
    QString url() const { return path_; }
    // The list last handed to save(), whether or not the write succeeded.
    const QList<Entry>& entries() const { return entries_; }

    // Reads and filters the file; never fails (a failure reads as no cards). A file that
    // holds data but cannot be decoded is first set aside as "History.json.corrupt-<stamp>"
    // so that the next save does not destroy what the user had.
    Loaded load() const;
    // Replaces the file with these entries; a failure is logged and gives false.
    bool save(const QList<Entry>& entries);
    // The same, written by the store writer away from the main thread (StoreWriter): whether
    // it went through reaches `done` on the main thread later, unless `context` went first.
    void saveInBackground(const QList<Entry>& entries, QObject* context, std::function<void(bool)> done);

    // "retentionDays" when it is 7, 14, 30 or 90; 14 otherwise.
    static int retentionDays();
    // The start of the local day `today`, moved back by `days` calendar days.
    static QDateTime cutoff(const QDate& today, int days);
    // The retention rules over decoded entries, as load() applies them. An entry whose
    // identifier came earlier in the list is neither kept nor dropped.
    static Loaded sortOut(const QList<Entry>& entries, const QDateTime& cutoff);
    // A picture card whose picture file is not there: load() drops it, pinned or not.
    static bool pictureIsGone(const Entry& entry);
    // Gives every entry whose date cannot be right (none, before 2001, or later than `now`)
    // the date `now`, so that the retention neither drops it nor keeps it for ever. Returns
    // how many it changed.
    static int settleDates(QList<Entry>& entries, const QDateTime& now);

    static QList<Entry> decode(const QByteArray& bytes);
    static QByteArray encode(const QList<Entry>& entries);

private:
    struct Encoded {
        Entry entry;
        QByteArray json;
    };
    // The JSON of the entries last saved, used on the main thread and on the writer's.
    struct EncodedEntries {
        std::mutex mutex;
        QHash<QUuid, Encoded> entries;
    };

    // encode() that reuses the JSON of entries unchanged since the last save: a hang rewrites
    // the whole file, yet only one entry is new.
    static QByteArray encodeReusing(const QList<Entry>& entries, EncodedEntries& encoded);
    // Writes the file: nothing when it went through, else why not.
    static std::optional<QString> write(const QString& path, const QList<Entry>& entries, EncodedEntries& encoded);

    QString path_;
    QList<Entry> entries_;
    std::shared_ptr<EncodedEntries> encoded_ = std::make_shared<EncodedEntries>();
};

} // namespace quillane
