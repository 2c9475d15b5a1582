/*
 * Checks where recorded takes and their playback copies live, which names are accepted as takes,
 * and what discarding one removes. The tests put real files into the data and cache folders with
 * touch, call RecordingStore, then look at what is left on disk. They share one well-formed take
 * name, and the name check is the gate: a name it turns down has no path and no playback copy, and
 * discarding it leaves the files alone.
 */
#include "core/RecordingStore.h"
#include "platform/AppPaths.h"
#include "support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillane;

namespace {

const QString take = QStringLiteral("0F8B2C4E-6A1D-4E3B-9C7A-1B2C3D4E5F60.m4a");

// Makes the parent folders first, since QFile::open does not. A failed ASSERT returns from this
// helper only, and the calling test goes on.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

TEST(RecordingStore, FolderIsRecordingsInTheDataFolderMadePrivate) {
    QDir(AppPaths::dataFolder()).removeRecursively();
    EXPECT_EQ(RecordingStore::folder(), AppPaths::dataPath(QStringLiteral("Recordings")));
    // With the umask cleared, a folder made with default modes would come out open to others, so
    // the 0700 below has to come from the code under test.
    const mode_t old = ::umask(0);
    EXPECT_TRUE(RecordingStore::prepare());
    ::umask(old);
    EXPECT_EQ(test::modeOf(RecordingStore::folder()), 0700);
    EXPECT_EQ(test::modeOf(AppPaths::dataFolder()), 0700);
    EXPECT_TRUE(RecordingStore::prepare()) << "an existing folder is no error";
}

TEST(RecordingStore, PrepareReportsAFolderThatCannotBeMade) {
    // A plain file where the folder belongs keeps the folder from being made. It is removed at the
    // end so the path is free again.
    touch(AppPaths::dataPath(QStringLiteral("Recordings")));
    QString error;
    EXPECT_FALSE(RecordingStore::prepare(&error));
    EXPECT_FALSE(error.isEmpty());
    QFile::remove(AppPaths::dataPath(QStringLiteral("Recordings")));
}

TEST(RecordingStore, OnlyTheNamesTheRecorderMakesAreTakes) {
    const struct {
        QString name;
        bool accepted;
    } cases[] = {
        {take, true},
        {take.toLower(), false},
        {QStringLiteral("{0F8B2C4E-6A1D-4E3B-9C7A-1B2C3D4E5F60}.m4a"), false},
        {QStringLiteral("0F8B2C4E-6A1D-4E3B-9C7A-1B2C3D4E5F60.wav"), false},
        {QStringLiteral("0F8B2C4E6A1D4E3B9C7A1B2C3D4E5F60.m4a"), false},
        {take + QStringLiteral("\n"), false},
        {QStringLiteral("../") + take, false},
        {QStringLiteral("../Notes.json"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral("probe-") + take, false},
        {QString(), false},
    };
    // The three functions have to agree on each name. The row with a trailing newline catches a
    // pattern whose end anchor also matches before a last newline.
    for (const auto& item : cases) {
        EXPECT_EQ(RecordingStore::isTakeName(item.name), item.accepted) << item.name.toStdString();
        EXPECT_EQ(RecordingStore::pathOf(item.name).has_value(), item.accepted);
        EXPECT_EQ(RecordingStore::playbackCopyOf(item.name).has_value(), item.accepted);
    }
    EXPECT_EQ(RecordingStore::pathOf(take), RecordingStore::folder() + QLatin1Char('/') + take);
    EXPECT_EQ(RecordingStore::playbackCopyOf(take), AppPaths::cacheFolder() +
                                                        QStringLiteral("/Playback/") + take +
                                                        QStringLiteral(".wav"));
}

TEST(RecordingStore, DiscardRemovesTheTakeAndItsPlaybackCopy) {
    touch(*RecordingStore::pathOf(take));
    touch(*RecordingStore::playbackCopyOf(take));
    const QString other = QStringLiteral("1A2B3C4D-0000-4000-8000-000000000001.m4a");
    touch(*RecordingStore::pathOf(other));

    RecordingStore::discard(take);
    EXPECT_FALSE(QFileInfo::exists(*RecordingStore::pathOf(take)));
    EXPECT_FALSE(QFileInfo::exists(*RecordingStore::playbackCopyOf(take)));
    EXPECT_TRUE(QFileInfo::exists(*RecordingStore::pathOf(other)));

    RecordingStore::discard(take); // already gone: nothing to report
}

TEST(RecordingStore, DiscardIgnoresNamesFromOutsideTheRecordingsFolder) {
    const QString notes = AppPaths::dataPath(QStringLiteral("Notes.json"));
    const QString stray = RecordingStore::folder() + QStringLiteral("/keep.m4a");
    const QString cached = AppPaths::cacheFolder() + QStringLiteral("/Playback/keep.m4a.wav");
    touch(notes);
    touch(stray);
    touch(cached);

    // Two names climb out of the folder, one of them back into it to reach keep.m4a; one is an
    // absolute path; and the plain keep.m4a exists in the folder but is not named like a take.
    for (const QString& name : {QStringLiteral("../Notes.json"), notes, QStringLiteral("keep.m4a"),
                                QStringLiteral("../Recordings/keep.m4a")})
        RecordingStore::discard(name);

    EXPECT_TRUE(QFileInfo::exists(notes));
    EXPECT_TRUE(QFileInfo::exists(stray));
    EXPECT_TRUE(QFileInfo::exists(cached));
}
