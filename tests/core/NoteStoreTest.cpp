/*
 * Checks how the notes are kept on disk, as one JSON array whose entries hold a payload, an origin
 * and an id. Decoding is all or nothing: a single bad entry makes the whole file unreadable. Both
 * read and load answer an unreadable file with an empty list, but load also moves it aside, so
 * that a later save cannot overwrite it. A failed save warns and leaves what was there. The
 * fixture deletes the data folder before each of its tests, so tests sharing that folder cannot
 * run side by side.
 */
#include "core/NoteStore.h"
#include "core/SaveTrouble.h"
#include "core/DecodeError.h"
#include "platform/AppPaths.h"
#include "platform/AppleDate.h"
#include "support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillane;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so the tests compare
// with contents that are not empty.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is flushed and closed when it goes out of scope, so the bytes are on disk on return. A
// failed open ends this helper but not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Seconds count from the start of 2001 in UTC.
QDateTime at(double seconds) {
    return AppleDate::fromSeconds(seconds);
}

// Notes as the line keeps them: plain, tinted with a repeating reminder, with a recording
// and a fired one-shot, and one whose origin names an application.
QList<NoteStore::Entry> sampleEntries() {
    Note plain;
    plain.text = QStringLiteral("Buy milk\n- [ ] eggs\n- [x] bread");

    Note repeating;
    repeating.text = QStringLiteral("**Stand-up**");
    repeating.tint = NoteTint::blue;
    repeating.remindAt = at(786000000);
    repeating.remindRule = Note::RepeatRule::weekly;
    // 604800 seconds after remindAt, which is one week and so one turn of the weekly rule.
    repeating.remindAcked = at(786604800);

    Note voice;
    // The half second checks that fractions survive in the file.
    voice.remindAt = at(786000060.5);
    voice.remindFired = true;
    voice.recording = Note::Recording{QStringLiteral("0F8B2C4E-6A1D-4E3B-9C7A-1B2C3D4E5F60.m4a"), 7,
                                      QList<int>(20, 42)};

    // The first entry has a fixed id, so its bytes can be compared and two calls give an equal
    // first entry. The others get a new id on every call: a test that compares whole lists has to
    // keep one and reuse it.
    return {
        {Payload::note(plain), Origin(std::nullopt, at(786100000.25)),
         QUuid::fromString(QStringLiteral("6E1F0B1C-2D3E-4F50-8A9B-0C1D2E3F4A5B"))},
        {Payload::note(repeating), Origin(std::nullopt, at(786000000)), QUuid::createUuid()},
        {Payload::note(voice), Origin(QStringLiteral("Editor"), at(785000000)),
         QUuid::createUuid()},
    };
}

class NoteStoreFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Removes the whole folder, so that a test can tell whether its own calls created it.
        QDir(AppPaths::dataFolder()).removeRecursively();
        path = AppPaths::dataPath(QStringLiteral("Notes.json"));
    }
    QString path;
};

} // namespace

TEST_F(NoteStoreFiles, SharedStoreUsesNotesJsonInTheDataFolderAndTouchesNothing) {
    EXPECT_EQ(NoteStore::shared().url(), path);
    // Asking for the shared store must not create the folder; SetUp has just removed it.
    EXPECT_FALSE(QFileInfo::exists(AppPaths::dataFolder()));
}

TEST_F(NoteStoreFiles, EmptyDeckIsAnEmptyArrayInPrivateFolderAndFile) {
    // With nothing masked out, the permissions checked below are those the store sets itself and
    // not a gift of the umask.
    const mode_t old = ::umask(0);
    NoteStore(path).save({});
    ::umask(old);
    EXPECT_EQ(contentsOf(path), QByteArray("[]"));
    EXPECT_EQ(test::modeOf(path), 0600);
    EXPECT_EQ(test::modeOf(AppPaths::dataFolder()), 0700);
}

TEST_F(NoteStoreFiles, ExistingFolderKeepsItsPermissionsAndFileBecomes0600) {
    // The folder exists before the save, with a mode other than the 0700 that a new one gets, so a
    // change to it would show.
    ASSERT_TRUE(QDir().mkpath(AppPaths::dataFolder()));
    ::chmod(QFile::encodeName(AppPaths::dataFolder()).constData(), 0750);
    // The file has to exist before its mode can be widened to 0644, from which the save must bring
    // it back to 0600.
    writeFile(path, "[]");
    ::chmod(QFile::encodeName(path).constData(), 0644);

    NoteStore(path).save(sampleEntries());

    EXPECT_EQ(test::modeOf(AppPaths::dataFolder()), 0750);
    EXPECT_EQ(test::modeOf(path), 0600);
}

TEST_F(NoteStoreFiles, SavedEntriesReadBackEqualAndInOrder) {
    const QList<NoteStore::Entry> entries = sampleEntries();
    NoteStore(path).save(entries);
    EXPECT_EQ(NoteStore::read(path), entries);
    EXPECT_EQ(NoteStore(path).load(), entries);
}

TEST_F(NoteStoreFiles, EntryIsWrittenCompactWithKeysInStoredOrder) {
    const NoteStore::Entry entry = sampleEntries().first();
    const QByteArray bytes = NoteStore::encode({entry});
    // The note lies under its kind and a "_0" key inside the payload.
    EXPECT_TRUE(bytes.startsWith("[{\"payload\":{\"note\":{\"_0\":{"));
    // Sorted keys, as QJsonDocument writes them, would put the id first. The stored order is
    // payload, origin, id, with the id in upper case.
    EXPECT_TRUE(bytes.endsWith(",\"origin\":{\"at\":786100000.25},"
                               "\"id\":\"6E1F0B1C-2D3E-4F50-8A9B-0C1D2E3F4A5B\"}]"))
        << bytes.constData();
    EXPECT_FALSE(bytes.contains('\n'));
    // An origin without an application leaves the key out instead of writing null.
    EXPECT_FALSE(bytes.contains("\"app\""));
}

TEST(NoteStoreEntry, EveryKeyIsRequiredAndUnknownKeysAreIgnored) {
    const QJsonObject full =
        QJsonDocument::fromJson(sampleEntries().first().toJsonBytes()).object();
    QJsonObject withExtra = full;
    withExtra.insert(QStringLiteral("pinned"), true);
    EXPECT_EQ(NoteStore::Entry::fromJson(withExtra), sampleEntries().first());

    for (const char* key : {"payload", "origin", "id"}) {
        // A fresh copy for each round, so exactly one key is missing at a time.
        QJsonObject lacking = full;
        lacking.remove(QLatin1String(key));
        EXPECT_THROW(NoteStore::Entry::fromJson(lacking), DecodeError) << key;
    }
    // Each value replaces a good one: an id that is no UUID or no string, an origin that is no
    // object, and a payload of an unknown kind.
    const struct {
        const char* key;
        QJsonValue value;
    } broken[] = {
        {"id", QStringLiteral("not a uuid")},
        {"id", 12},
        {"origin", QStringLiteral("now")},
        {"payload", QJsonObject{{QStringLiteral("sticker"), QJsonObject{}}}},
    };
    for (const auto& item : broken) {
        QJsonObject changed = full;
        changed.insert(QLatin1String(item.key), item.value);
        EXPECT_THROW(NoteStore::Entry::fromJson(changed), DecodeError) << item.key;
    }
}

// The id is in lower case here, unlike the form that is written, and is accepted too.
TEST(NoteStoreEntry, OriginWithoutAppReadsAsNoApplication) {
    const QByteArray json = "[{\"payload\":{\"note\":{\"_0\":{\"text\":\"Hi\"}}},"
                            "\"origin\":{\"at\":700000000},"
                            "\"id\":\"6e1f0b1c-2d3e-4f50-8a9b-0c1d2e3f4a5b\"}]";
    const auto entries = NoteStore::decode(json);
    // The checks down to the payload pointer are fatal where the lines after them dereference the
    // result.
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 1);
    EXPECT_FALSE(entries->first().origin.app.has_value());
    EXPECT_EQ(entries->first().origin.at, at(700000000));
    ASSERT_NE(entries->first().payload.asNote(), nullptr);
    EXPECT_EQ(entries->first().payload.asNote()->note.text, QStringLiteral("Hi"));
}

// The bad inputs are a good entry followed by one without an id, an object where the array should
// be, an array that is never closed, and no bytes at all.
TEST(NoteStoreEntry, OneBadEntryFailsTheWholeFile) {
    const QByteArray good = sampleEntries().first().toJsonBytes();
    const QByteArray cases[] = {
        "[" + good + ",{\"payload\":{\"note\":{\"_0\":{\"text\":\"x\"}}},\"origin\":{\"at\":1}}]",
        "{\"notes\":[]}",
        "[" + good,
        "",
    };
    for (const QByteArray& bytes : cases)
        EXPECT_FALSE(NoteStore::decode(bytes).has_value()) << bytes.constData();
}

TEST_F(NoteStoreFiles, MissingFileReadsEmptyWithoutCreatingAnything) {
    EXPECT_TRUE(NoteStore(path).load().isEmpty());
    EXPECT_TRUE(NoteStore::read(path).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(NoteStoreFiles, UndecodableFileIsSetAsideBeforeTheNextSaveCanReplaceIt) {
    ASSERT_TRUE(QDir().mkpath(AppPaths::dataFolder()));
    // The array is never closed, as in a file cut off while it was written, yet it still holds
    // text worth keeping.
    const QByteArray damaged = "[{\"payload\":{\"note\":{\"_0\":{\"text\":\"precious\"}}}";
    writeFile(path, damaged);

    EXPECT_TRUE(NoteStore::read(path).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path)) << "reading alone must not move the file";

    // load moves the file away at once, before any save. The empty save below goes through another
    // store object, so the protection cannot rest on something the first one remembers.
    const NoteStore store(path);
    EXPECT_TRUE(store.load().isEmpty());
    NoteStore(path).save({});

    const QStringList aside =
        QDir(AppPaths::dataFolder()).entryList({QStringLiteral("Notes.json.corrupt-*")});
    // Exactly one copy: load set the file aside once, and the save found nothing left to move.
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(contentsOf(AppPaths::dataPath(aside.first())), damaged);
    EXPECT_EQ(contentsOf(path), QByteArray("[]"));
}

namespace {
// Kept outside the function because a Qt message handler is a plain function pointer and cannot
// carry state.
QStringList capturedWarnings;
// Messages of other types are swallowed while this handler is installed.
void captureWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg)
        capturedWarnings.append(message);
}
} // namespace

TEST_F(NoteStoreFiles, FailedSaveIsLoggedAndLeavesTheOldFile) {
    ASSERT_TRUE(QDir().mkpath(AppPaths::dataFolder()));
    // The folder that should hold the file is a plain file, so nothing can be written there.
    const QString blocked = AppPaths::dataPath(QStringLiteral("blocked"));
    writeFile(blocked, "not a folder");

    capturedWarnings.clear();
    SaveTrouble::shared().resetForTesting(); // the first failure of a run is the one logged
    const QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
    NoteStore(blocked + QStringLiteral("/Notes.json")).save(sampleEntries());
    // Put back before the fatal check below, which could otherwise leave the capturing handler in
    // place for later tests.
    qInstallMessageHandler(previous);

    ASSERT_EQ(capturedWarnings.size(), 1);
    EXPECT_TRUE(capturedWarnings.first().startsWith(QStringLiteral("Could not save the notes: ")))
        << capturedWarnings.first().toStdString();
    EXPECT_EQ(contentsOf(blocked), QByteArray("not a folder"));
}
