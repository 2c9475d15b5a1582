#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace quillane {

// The folders whose new pictures hang by themselves, stored under "folderWatchers" as one
// JSON list, in the order they were added. A folder is kept by path: its "bookmark" is the
// UTF-8 of its canonical absolute path, and it resolves while that path is a folder (a folder
// moved elsewhere goes stale and is picked again). Each call reads the stored list afresh.
// Main thread only.
class FolderWatchStore {
public:
    static inline const QString key = QStringLiteral("folderWatchers");

    struct Entry {
        QUuid id;            // made when the folder is added; never changes
        QByteArray bookmark; // how the folder is found again
        bool enabled = true; // whether the folder is watched
        QString name;        // the folder's name when it was added or last picked
        bool operator==(const Entry&) const = default;
    };

    // The stored list; empty when missing, or when any of it does not read.
    static QList<Entry> entries();
    static void setEntries(const QList<Entry>& entries);

    // False for the pictures folder, a folder inside it and a folder that holds it, links
    // followed: watching those would take the app's own pictures in again and again.
    static bool isWatchable(const QString& folder);

    // Appends a new enabled entry for the folder; none when it cannot be watched, is watched
    // already, or is no folder.
    static std::optional<Entry> add(const QString& folder);
    // Points an entry at a newly chosen folder, keeping its identifier and switch; false when
    // the folder cannot be watched, no entry has the identifier, or it is no folder.
    static bool replace(const QUuid& id, const QString& folder);
    // Deletes every entry with the identifier; the list is written even when none had it.
    static void remove(const QUuid& id);
    // Switches the first entry with the identifier; writes nothing when there is none.
    static void setEnabled(const QUuid& id, bool enabled);

    // The bookmark of a folder; none when it is no folder.
    static std::optional<QByteArray> bookmark(const QString& folder);
    // The folder a bookmark names, while that is a folder.
    static std::optional<QString> resolve(const QByteArray& bookmark);

    // The stored form, keys in the order "id", "bookmark", "enabled", "name".
    static QByteArray encode(const QList<Entry>& entries);
    // None when the text is no list of such objects, or any entry lacks a key or has a value
    // of the wrong kind.
    static std::optional<QList<Entry>> decode(const QByteArray& json);
};

} // namespace quillane
