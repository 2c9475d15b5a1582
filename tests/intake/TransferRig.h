/*
 * Builds the folders that export and import tests work on and reads them back. TransferRig keeps
 * everything under one base folder: it clears that folder when made, writes live lists and bundles
 * with the stores' own encoders, and reads the live lists through TransferLists. The free
 * functions make entries with a chosen time and id and move raw bytes to and from disk.
 * FileSizeLimit makes large writes fail for as long as it lives.
 */
#pragma once

// Real folders in the test's temporary home for export and import: a live store, a place
// for bundles, and bundles written by hand.

#include "core/Attic.h"
#include "core/NoteStore.h"
#include "intake/Transfer.h"
#include "intake/TransferLists.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <signal.h>
#include <sys/resource.h>

namespace quillane::test {

inline const SyncScope everything{SyncOption::clipboardText, SyncOption::images, SyncOption::notes,
                                  SyncOption::noteRecordings};

// Creates missing parent folders and replaces what was there. If the file cannot be opened the
// test is marked failed, but only this helper returns; the caller carries on.
inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the caller.
inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each call gets a fresh id unless one is passed, so two cards with the same text remain two
// entries.
inline Attic::Entry card(Payload payload, QDateTime at, QUuid id = QUuid::createUuid()) {
    Attic::Entry entry;
    entry.payload = std::move(payload);
    entry.origin = Origin(std::nullopt, at);
    entry.id = id;
    return entry;
}

inline Attic::Entry textCard(const QString& text, QDateTime at, QUuid id = QUuid::createUuid()) {
    return card(Payload::text(text), at, id);
}

inline NoteStore::Entry noteEntry(const QString& text, QDateTime at, QUuid id = QUuid::createUuid()) {
    Note note;
    note.text = text;
    return {Payload::note(note), Origin(std::nullopt, at), id};
}

inline QStringList idsOf(const QList<Attic::Entry>& entries) {
    QStringList ids;
    for (const Attic::Entry& entry : entries)
        ids.append(entry.id.toString());
    return ids;
}

// Files written bigger than `bytes` fail with EFBIG while this lives: a copy or a write
// that fails halfway, even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Set before the limit is lowered: by default SIGXFSZ ends the process, and only when it
        // is ignored does the write return an error. Limit and handler hold for the whole process,
        // other threads included.
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // limit again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the handler, so there is no moment when a large write could end
    // the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

class TransferRig {
public:
    explicit TransferRig(const QString& name)
        : base_(TempHome::current().path() + "/transfer-" + name) {
        // Clears what an earlier run under the same name left, so that backups() and the live
        // lists start out empty.
        QDir(base_).removeRecursively();
        QDir().mkpath(base_ + "/live");
        QDir().mkpath(base_ + "/exports");
    }

    TransferStore live() const { return {base_ + "/live"}; }
    QString exports() const { return base_ + "/exports"; }
    // Only joins the path and creates nothing; writeBytes() makes the folders when a file is
    // written there.
    QString path(const QString& relative) const { return base_ + "/" + relative; }

    // Replaces both lists in full; pictures and recordings in the store are left alone.
    void setLive(const QList<NoteStore::Entry>& notes, const QList<Attic::Entry>& history) const {
        writeBytes(live().notesFile(), NoteStore::encode(notes));
        writeBytes(live().historyFile(), Attic::encode(history));
    }
    QList<NoteStore::Entry> liveNotes() const {
        return TransferLists::readNotes(live().notesFile(), TransferLists::Unreadable::readsEmpty);
    }
    QList<Attic::Entry> liveHistory() const {
        return TransferLists::readHistory(live().historyFile(), TransferLists::Unreadable::readsEmpty);
    }

    // A bundle folder written by hand; "scope" is left out when none is given.
    QString makeBundle(const QString& name, const QList<NoteStore::Entry>& notes,
                       const QList<Attic::Entry>& history,
                       std::optional<QStringList> scope = std::nullopt, int version = 1) const {
        const QString bundle = QDir::cleanPath(base_ + "/bundles/" + name);
        writeBytes(bundle + "/Notes.json", NoteStore::encode(notes));
        writeBytes(bundle + "/History.json", Attic::encode(history));
        // The note and card counts follow the lists given, but pictures and recordings stay 0 even
        // if a test adds such files afterwards.
        QJsonObject manifest{{"version", version}, {"exportedAt", 700000000.0},
                             {"notes", int(notes.size())}, {"history", int(history.size())},
                             {"pictures", 0}, {"recordings", 0}};
        if (scope)
            manifest.insert("scope", QJsonArray::fromStringList(*scope));
        writeBytes(bundle + "/manifest.json", QJsonDocument(manifest).toJson());
        return bundle;
    }

    // An empty answer after a refused import shows that it stopped before making a backup.
    QStringList backups() const {
        return QDir(live().root).entryList({"Backup-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    }

private:
    QString base_;
};

} // namespace quillane::test
