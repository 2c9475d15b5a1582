#pragma once

#include "core/Attic.h"
#include "core/NoteStore.h"

#include <QList>
#include <QString>

namespace quillane {

// Reading and writing "Notes.json" and "History.json" for export and import, through the
// stores' own codecs and without the history's retention rules.
class TransferLists {
public:
    // How a list that is there but cannot be taken in is treated.
    enum class Unreadable {
        fails,      // TransferError "Could not read <name>."
        readsEmpty, // as if there were no list
    };

    // A missing list reads as empty. Reads only a regular file of at most 256 MiB.
    static QList<NoteStore::Entry> readNotes(const QString& path, Unreadable unreadable);
    static QList<Attic::Entry> readHistory(const QString& path, Unreadable unreadable);

    // Writes the list atomically with 0600 into its folder (made 0700 when missing); throws
    // TransferError "Could not write <name>." on failure.
    static void writeNotes(const QList<NoteStore::Entry>& entries, const QString& path);
    static void writeHistory(const QList<Attic::Entry>& entries, const QString& path);

private:
    static void write(const QByteArray& bytes, const QString& path);
};

} // namespace quillane
