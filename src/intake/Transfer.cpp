/*
 * Writes a store's notes, history, pictures and recordings into a bundle folder, and merges such a
 * folder back into a store. An export first puts the path of its hidden working folder on record,
 * then fills that folder and renames it in one step; the record lets removeUnfinishedExports find
 * the folder after a killed process. An import reads the manifest and the bundle's lists, backs up
 * the live lists, merges, brings in pictures and recordings and writes the lists last. The steps
 * meet only in the files on disk, so their order decides what an interruption leaves behind.
 */
#include "intake/Transfer.h"

#include "core/Attic.h"
#include "intake/BundleFiles.h"
#include "intake/BundleManifest.h"
#include "intake/PictureLanding.h"
#include "intake/SyncChannel.h"
#include "intake/TransferError.h"
#include "intake/TransferLists.h"
#include "intake/TransferMerge.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane {

namespace {

using Unreadable = TransferLists::Unreadable;

QString inside(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

bool holdsBoth(const SyncScope& scope, SyncOption a, SyncOption b) {
    return scope.contains(a) && scope.contains(b);
}

QList<Attic::Entry> travelling(const QList<Attic::Entry>& entries, const SyncScope& scope) {
    QList<Attic::Entry> kept;
    for (const Attic::Entry& entry : entries)
        if (SyncChannels::travels(entry.payload, scope))
            kept.append(entry);
    return kept;
}

int fileCards(const QList<Attic::Entry>& entries) {
    return int(std::count_if(entries.cbegin(), entries.cend(), [](const Attic::Entry& entry) {
        return entry.payload.kind() == Payload::Kind::file;
    }));
}

// --- Export ---

// Renames the finished working folder to `name`, or the first of "name 2", "name 3", … that
// is free; never over another folder.
QString publish(const QString& working, const QString& parent, const QString& name) {
    QString candidate = name;
    for (int number = 2;; ++number) {
        const QString target = inside(parent, candidate);
        // RENAME_NOREPLACE joins the test for a free name and the rename into one step; a plain
        // rename would take the place of an empty folder of that name.
        if (::renameat2(AT_FDCWD, QFile::encodeName(working).constData(), AT_FDCWD,
                        QFile::encodeName(target).constData(), RENAME_NOREPLACE) == 0)
            return target;
        // Only a taken name is worth another try. Any other error, such as a file system without
        // this flag, would come back for each number and the loop would not end.
        if (errno != EEXIST)
            throw TransferError::writeFailed(name);
        candidate = name + QLatin1Char(' ') + QString::number(number);
    }
}

// removeRecorded tests for this shape (leading dot, bundle prefix, closing token), so the two must
// change together. The dot also keeps a half-filled folder out of the listing in resolve.
QString workingName(const QString& name, const QString& token) {
    return QLatin1Char('.') + name + QLatin1Char('-') + token;
}

// ".export-<token>.unfinished": holds the path of the working folder with the same token.
QString unfinishedRecord(const QString& root, const QString& token) {
    return inside(root, QStringLiteral(".export-") + token + QStringLiteral(".unfinished"));
}

// Stricter than the glob that finds the records: the token must be eight lowercase hex digits, as
// exportFrom cuts them from a UUID. Group 1 hands the token to removeRecorded.
const QRegularExpression& unfinishedRecordName() {
    static const QRegularExpression pattern(QStringLiteral("^\\.export-([0-9a-f]{8})\\.unfinished$"));
    return pattern;
}

// Runs before the working folder exists, so a process killed at a later point leaves a record to
// find the folder by. removeRecorded decodes the path with the matching decodeName.
void recordUnfinished(const TransferStore& store, const QString& token, const QString& working,
                      const QString& name) {
    if (!BundleFiles::makeFolders(store.root) ||
        !AtomicFile::write(unfinishedRecord(store.root, token), QFile::encodeName(working)))
        throw TransferError::writeFailed(name);
}

void makeWorkingFolder(const QString& parent, const QString& working, const QString& name) {
    if (!BundleFiles::makeFolders(parent) || !BundleFiles::makeNewFolder(working))
        throw TransferError::writeFailed(name);
}

// lstat looks at the link itself, so a link to a folder fails the S_ISDIR test.
bool isOwnFolder(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid();
}

enum class Recorded { removed, gone, waits };

// Removes the working folder a record names when it still is one; `waits` while its parent
// is missing (a disk not plugged in).
Recorded removeRecorded(const QString& record, const QString& token) {
    const std::optional<QByteArray> bytes = BundleFiles::readRegular(record, 4096);
    if (!bytes)
        return Recorded::gone;
    const QString working = QFile::decodeName(*bytes);
    const QFileInfo info(working);
    // The content must agree with the record's own file name: token 1a2b3c4d leads only to an
    // absolute path whose last part starts like a working folder and ends in "-1a2b3c4d". For
    // anything else the path is left alone and the record dropped.
    if (!info.isAbsolute() ||
        !info.fileName().startsWith(QLatin1Char('.') + Transfer::bundlePrefix) ||
        !info.fileName().endsWith(QLatin1Char('-') + token))
        return Recorded::gone;
    // Asked before isOwnFolder, whose lstat fails alike for a deleted folder and for a missing
    // disk; only the parent tells the two apart.
    if (BundleFiles::kindOf(info.absolutePath()) == BundleFiles::Kind::missing)
        return Recorded::waits;
    // removeRecursively deletes links inside, never what they point to.
    if (isOwnFolder(working) && QDir(working).removeRecursively())
        return Recorded::removed;
    return Recorded::gone;
}

// A store without one of these folders is no error: its copy is skipped. A copy that fails throws,
// and exportFrom then discards the working folder.
void copyAssets(const TransferStore& store, const QString& bundle, const SyncScope& scope) {
    if (scope.contains(SyncOption::images) &&
        BundleFiles::kindOf(store.picturesFolder()) == BundleFiles::Kind::folder &&
        !BundleFiles::copyFolder(store.picturesFolder(), inside(bundle, QStringLiteral("Pictures"))))
        throw TransferError::writeFailed(QStringLiteral("Pictures"));
    if (holdsBoth(scope, SyncOption::notes, SyncOption::noteRecordings) &&
        BundleFiles::kindOf(store.recordingsFolder()) == BundleFiles::Kind::folder &&
        !BundleFiles::copyFolder(store.recordingsFolder(),
                                 inside(bundle, QStringLiteral("Recordings"))))
        throw TransferError::writeFailed(QStringLiteral("Recordings"));
}

// An unreadable list throws here rather than going out as an empty one. The returned bundle is
// still the working path; exportFrom replaces it after publish.
Transfer::Exported fillBundle(const TransferStore& store, const QString& working,
                              const SyncScope& scope) {
    QList<NoteStore::Entry> notes = TransferLists::readNotes(store.notesFile(), Unreadable::fails);
    const QList<Attic::Entry> history =
        TransferLists::readHistory(store.historyFile(), Unreadable::fails);
    if (!scope.contains(SyncOption::notes))
        notes.clear();
    const QList<Attic::Entry> cards = travelling(history, scope);

    TransferReport report;
    report.notes = int(notes.size());
    report.cards = int(cards.size());
    report.pictures =
        scope.contains(SyncOption::images) ? BundleFiles::count(store.picturesFolder()) : 0;
    report.recordings = holdsBoth(scope, SyncOption::notes, SyncOption::noteRecordings)
                            ? BundleFiles::count(store.recordingsFolder())
                            : 0;
    report.fileCardsLeftOut = fileCards(history);

    TransferLists::writeNotes(notes, inside(working, QStringLiteral("Notes.json")));
    TransferLists::writeHistory(cards, inside(working, QStringLiteral("History.json")));
    copyAssets(store, working, scope);

    // Written after the files it counts. resolve and readManifest know a bundle by this file, and
    // the scope stored in it limits what an import may take.
    BundleManifest manifest;
    manifest.exportedAt = QDateTime::currentDateTimeUtc();
    manifest.notes = report.notes;
    manifest.history = report.cards;
    manifest.pictures = report.pictures;
    manifest.recordings = report.recordings;
    manifest.scope = scope;
    if (!AtomicFile::write(inside(working, Transfer::manifestName), manifest.encode(), 0600))
        throw TransferError::writeFailed(Transfer::manifestName);
    return {working, report};
}

// --- Import ---

BundleManifest readManifest(const QString& bundle) {
    const std::optional<QByteArray> bytes =
        BundleFiles::readRegular(inside(bundle, Transfer::manifestName), BundleFiles::manifestLimit);
    const std::optional<BundleManifest> manifest =
        bytes ? BundleManifest::decode(*bytes) : std::nullopt;
    // A manifest that is absent, does not decode or has another version, older or newer, ends in
    // the same error.
    if (!manifest || manifest->version != BundleManifest::currentVersion)
        throw TransferError::badBundle();
    return *manifest;
}

// A folder of its own for every import; the live lists are copied into it before anything
// else is written.
void backUp(const TransferStore& store) {
    const QString name = BundleFiles::freeName(store.root, Transfer::backupPrefix + Transfer::stamp());
    const QString folder = inside(store.root, name);
    if (!BundleFiles::makeFolders(store.root) || !BundleFiles::makeNewFolder(folder))
        throw TransferError::writeFailed(name);
    for (const QString& list : {store.notesFile(), store.historyFile()}) {
        // A store may have no list yet, which leaves nothing to back up. A copy that fails below
        // throws, which stops the import while the live lists are untouched.
        if (BundleFiles::kindOf(list) != BundleFiles::Kind::regular)
            continue;
        if (!BundleFiles::copyRegular(list, inside(folder, QFileInfo(list).fileName())))
            throw TransferError::writeFailed(name);
    }
}

// Recordings are copied by name and never over one that is there.
void copyRecordings(const QString& bundle, const TransferStore& store) {
    const QString from = inside(bundle, QStringLiteral("Recordings"));
    for (const QString& name : BundleFiles::names(from)) {
        const QString source = inside(from, name);
        const QString target = inside(store.recordingsFolder(), name);
        if (BundleFiles::kindOf(source) != BundleFiles::Kind::regular ||
            BundleFiles::kindOf(target) != BundleFiles::Kind::missing)
            continue;
        if (BundleFiles::makeFolders(store.recordingsFolder()))
            BundleFiles::copyRegular(source, target);
    }
}

// The incoming cards that travel and that the history's rules would keep.
QList<Attic::Entry> incomingCards(const QList<Attic::Entry>& all, const SyncScope& scope) {
    const QDateTime cutoff = Attic::cutoff(QDate::currentDate(), Attic::retentionDays());
    return TransferMerge::withinRetention(travelling(all, scope), cutoff);
}

// Picture cards whose picture neither the bundle nor this machine holds would fall at the
// history's next load: they are not brought in.
QList<Attic::Entry> withPictures(QList<Attic::Entry> cards, const PictureLanding& landing) {
    cards.removeIf([&](const Attic::Entry& entry) {
        return Attic::pictureIsGone(entry) && !landing.holdsPictureOf(entry.payload);
    });
    return cards;
}

// Cards that came from the local list keep their payload. Running after capUnpinned spares landing
// pictures for cards the cap has left out.
void landPictures(TransferMerge::Result<Attic::Entry>& history, const PictureLanding& landing) {
    for (Attic::Entry& entry : history.entries)
        if (history.incoming.contains(entry.id))
            entry.payload = landing.landed(entry.payload);
}

} // namespace

// Year first and fixed widths make text order follow clock time, which resolve relies on: nine in
// the morning gives 090000, which sorts before 100000, where 90000 would not.
QString Transfer::stamp(const QDateTime& at) {
    // QDateTime::toString formats in the C locale: ASCII digits whatever the user's locale.
    return at.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

Transfer::Exported Transfer::exportFrom(const TransferStore& store, const QString& parent,
                                        const SyncScope& scope) {
    const QString name = bundlePrefix + stamp();
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    // Made absolute because removeRecorded drops a relative path, which would depend on the
    // working directory of a later process.
    const QString working = QDir(parent).absoluteFilePath(workingName(name, token));
    const QString record = unfinishedRecord(store.root, token);
    recordUnfinished(store, token, working, name);
    try {
        // Only the record is removed when this fails: something may already stand at that path,
        // and it would not be this export's to delete.
        makeWorkingFolder(parent, working, name);
    } catch (...) {
        QFile::remove(record);
        throw;
    }
    try {
        Exported exported = fillBundle(store, working, scope);
        exported.bundle = publish(working, parent, name);
        // Only after the rename: a process killed in between leaves a record whose folder has
        // moved, which removeUnfinishedExports drops without counting it.
        QFile::remove(record);
        return exported;
    } catch (...) {
        // The folder goes before its record, so that a kill between the two still leaves the
        // record to finish the work by.
        QDir(working).removeRecursively();
        QFile::remove(record);
        throw;
    }
}

// An export still running looks the same as an unfinished one, so this must not run beside an
// export from the same root.
int Transfer::removeUnfinishedExports(const QString& root) {
    int removed = 0;
    const QStringList names = QDir(root).entryList({QStringLiteral(".export-*.unfinished")},
                                                   QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = unfinishedRecordName().match(name);
        if (!match.hasMatch())
            continue;
        const QString record = inside(root, name);
        const Recorded outcome = removeRecorded(record, match.captured(1));
        if (outcome == Recorded::waits)
            continue;
        if (outcome == Recorded::removed)
            ++removed;
        QFile::remove(record);
    }
    return removed;
}

std::optional<QString> Transfer::resolve(const QString& chosen) {
    if (BundleFiles::kindOf(inside(chosen, manifestName)) == BundleFiles::Kind::regular)
        return chosen;
    QStringList bundles;
    // Hidden folders are not listed, so an export's working folder is not offered even once its
    // manifest is written.
    for (const QString& name : QDir(chosen).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString child = inside(chosen, name);
        if (BundleFiles::kindOf(child) == BundleFiles::Kind::folder &&
            BundleFiles::kindOf(inside(child, manifestName)) == BundleFiles::Kind::regular)
            bundles.append(name);
    }
    if (bundles.isEmpty())
        return std::nullopt;
    // Bundle names end in their time stamp: the greatest name is the newest export.
    return inside(chosen, *std::max_element(bundles.cbegin(), bundles.cend()));
}

TransferReport Transfer::importBundle(const QString& bundle, const TransferStore& store,
                                      const SyncScope& chosen) {
    // An option counts only when the bundle packed it and the user chose it: notes and images
    // packed, images and recordings chosen, leaves images.
    const SyncScope scope = readManifest(bundle).packedScope() & chosen;

    // Everything the bundle brings is read before anything is written.
    const QList<NoteStore::Entry> incomingNotes =
        scope.contains(SyncOption::notes)
            ? TransferLists::readNotes(inside(bundle, QStringLiteral("Notes.json")), Unreadable::fails)
            : QList<NoteStore::Entry>();
    // Read whatever the scope says, since the report counts the file cards of the whole list;
    // incomingCards applies the scope.
    const QList<Attic::Entry> allCards = TransferLists::readHistory(
        inside(bundle, QStringLiteral("History.json")), Unreadable::fails);
    const PictureLanding landing(inside(bundle, QStringLiteral("Pictures")), store.picturesFolder());
    const QList<Attic::Entry> cards = withPictures(incomingCards(allCards, scope), landing);

    // After the reads, so an unreadable list in the bundle leaves no backup folder behind, and
    // before the first change to the store.
    backUp(store);

    // A live list file that does not decode counts as empty here and is written over below; the
    // copy backUp has just made keeps its bytes.
    const auto notes = TransferMerge::merged(
        TransferLists::readNotes(store.notesFile(), Unreadable::readsEmpty), incomingNotes);
    auto history = TransferMerge::merged(
        TransferLists::readHistory(store.historyFile(), Unreadable::readsEmpty), cards);
    TransferMerge::capUnpinned(history, Attic::unpinnedCap);
    landPictures(history, landing);
    // A picture whose copy failed leaves its card without one.
    TransferMerge::leaveOutIncoming(history, &Attic::pictureIsGone);
    if (holdsBoth(scope, SyncOption::notes, SyncOption::noteRecordings))
        copyRecordings(bundle, store);

    // Last, so that the pictures and recordings are in place before the lists that refer to them.
    TransferLists::writeNotes(notes.entries, store.notesFile());
    TransferLists::writeHistory(history.entries, store.historyFile());

    // These are totals of the store after the merge, not what the bundle added; only
    // fileCardsLeftOut is about the bundle.
    TransferReport report;
    report.notes = int(notes.entries.size());
    report.cards = int(history.entries.size());
    report.pictures = BundleFiles::count(store.picturesFolder());
    report.recordings = BundleFiles::count(store.recordingsFolder());
    report.fileCardsLeftOut = fileCards(allCards);
    return report;
}

} // namespace quillane
