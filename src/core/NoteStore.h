#pragma once

#include "core/Origin.h"
#include "core/Payload.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

class QObject;

namespace quillane {

// Keeps the notes deck between launches in "Notes.json" in the data folder, written whole.
class NoteStore {
public:
    // The stored form of one note card. Reading needs all three keys.
    struct Entry {
        Payload payload;
        Origin origin;
        QUuid id;

        bool operator==(const Entry& other) const = default;

        // {"payload":…,"origin":…,"id":"<UUID>"}, keys in that order.
        QByteArray toJsonBytes() const;
        // Throws DecodeError when a key is missing or its value does not decode.
        static Entry fromJson(const QJsonValue& json);
    };

    static NoteStore& shared();

    // Where "Notes.json" lives; fixed when the store is made.
    QString url() const { return path_; }

    // Replaces the file with exactly these entries (0600, in a 0700 folder). Failures are
    // logged, never thrown; false then.
    bool save(const QList<Entry>& entries);
    // The same, made and written by the store writer away from the main thread (StoreWriter):
    // whether it went through reaches `done` on the main thread later, unless `context` went
    // first.
    void saveInBackground(const QList<Entry>& entries, QObject* context, std::function<void(bool)> done);

    // Reads the store's file. A file that exists but does not decode is first set aside as
    // "Notes.json.corrupt-<stamp>", so that the next save cannot destroy what the user had.
    QList<Entry> load() const;

    // The reading contract: the whole array or nothing. Missing, unreadable or undecodable
    // files give an empty list.
    static QList<Entry> read(const QString& path);
    static std::optional<QList<Entry>> decode(const QByteArray& bytes);
    static QByteArray encode(const QList<Entry>& entries);

    explicit NoteStore(QString path);

private:
    // Writes the file: nothing when it went through, else why not.
    static std::optional<QString> write(const QString& path, const QList<Entry>& entries);

    QString path_;
};

} // namespace quillane
