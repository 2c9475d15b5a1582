/*
 * Moves notes and history between files and entry lists, using the stores' codecs. Reads and
 * writes both flush StoreWriter first, so that pending saves are done before a file is looked at
 * or replaced. The caller's choice of Unreadable decides whether a damaged list throws or reads as
 * empty.
 */
#include "intake/TransferLists.h"

#include "core/DecodeError.h"
#include "intake/BundleFiles.h"
#include "intake/TransferError.h"
#include "platform/AtomicFile.h"
#include "platform/StoreWriter.h"

#include <QFileInfo>

namespace quillane {

namespace {

// The bytes of a list that is there; none when there is no list at all.
std::optional<QByteArray> listBytes(const QString& path, TransferLists::Unreadable unreadable) {
    if (BundleFiles::kindOf(path) == BundleFiles::Kind::missing)
        return std::nullopt;
    std::optional<QByteArray> bytes = BundleFiles::readRegular(path, BundleFiles::listLimit);
    // With readsEmpty an unreadable file gives none, just as a missing one does, so the callers
    // need one test for both.
    if (!bytes && unreadable == TransferLists::Unreadable::fails)
        throw TransferError::readFailed(QFileInfo(path).fileName());
    return bytes;
}

// Only the file name goes into the message, not the path.
[[noreturn]] void unreadableList(const QString& path) {
    throw TransferError::readFailed(QFileInfo(path).fileName());
}

} // namespace

QList<NoteStore::Entry> TransferLists::readNotes(const QString& path, Unreadable unreadable) {
    // A save still on its way would otherwise be missing from what is read.
    StoreWriter::shared().flush();
    const std::optional<QByteArray> bytes = listBytes(path, unreadable);
    if (!bytes)
        return {};
    if (std::optional<QList<NoteStore::Entry>> entries = NoteStore::decode(*bytes))
        return *entries;
    if (unreadable == Unreadable::fails)
        unreadableList(path);
    return {};
}

QList<Attic::Entry> TransferLists::readHistory(const QString& path, Unreadable unreadable) {
    StoreWriter::shared().flush();
    const std::optional<QByteArray> bytes = listBytes(path, unreadable);
    if (!bytes)
        return {};
    // Attic reports damage by throwing, where NoteStore returns none; other exceptions than
    // DecodeError pass through.
    try {
        return Attic::decode(*bytes);
    } catch (const DecodeError&) {
        if (unreadable == Unreadable::fails)
            unreadableList(path);
        return {};
    }
}

void TransferLists::writeNotes(const QList<NoteStore::Entry>& entries, const QString& path) {
    write(NoteStore::encode(entries), path);
}

void TransferLists::writeHistory(const QList<Attic::Entry>& entries, const QString& path) {
    write(Attic::encode(entries), path);
}

void TransferLists::write(const QByteArray& bytes, const QString& path) {
    // A save of the program's own still on its way must not land after this one.
    StoreWriter::shared().flush();
    if (!BundleFiles::makeFolders(QFileInfo(path).absolutePath()) ||
        !AtomicFile::write(path, bytes, 0600))
        throw TransferError::writeFailed(QFileInfo(path).fileName());
}

} // namespace quillane
