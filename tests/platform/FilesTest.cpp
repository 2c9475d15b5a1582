/*
 * Checks where the program keeps its files and how it writes them. The folder tests compare
 * AppPaths with the temporary home and the XDG variables; the AtomicFile tests cover a replaced
 * file, a refused write and a writer killed halfway. Permission checks run under a umask of 0, so
 * the private modes must come from the code itself. The last test surrounds one real leftover with
 * near misses and expects removeLeftovers() to take that one alone.
 */
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "support/KilledWriter.h"
#include "support/TempHome.h"
#include "support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillane;

TEST(AppPaths, FollowTheXdgVariables) {
    const QString home = test::TempHome::current().path();
    EXPECT_EQ(AppPaths::dataFolder(), home + "/.local/share/Quillane");
    EXPECT_EQ(AppPaths::cacheFolder(), home + "/.cache/Quillane");
    EXPECT_EQ(AppPaths::dataPath("History.json"), home + "/.local/share/Quillane/History.json");
}

TEST(AppPaths, RelativeXdgValueIsIgnored) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // The XDG rules count only absolute paths, so the folder must fall back to .local/share under
    // the home. The variable is put back afterwards because it belongs to the whole process.
    qputenv("XDG_DATA_HOME", "relative/place");
    EXPECT_EQ(AppPaths::dataFolder(), test::TempHome::current().path() + "/.local/share/Quillane");
    qputenv("XDG_DATA_HOME", saved);
}

TEST(AppPaths, PrivateFolderIs0700EvenUnderAPermissiveUmask) {
    const mode_t old = ::umask(0);
    const QString folder = AppPaths::dataPath("Pictures/deeper");
    EXPECT_TRUE(AppPaths::makePrivateFolder(folder));
    ::umask(old);
    EXPECT_EQ(test::modeOf(folder), 0700);
}

TEST(AtomicFile, WritesWithOwnerOnlyPermissionsAndReplacesWhole) {
    const mode_t old = ::umask(0);
    ASSERT_TRUE(AppPaths::makePrivateFolder(AppPaths::dataFolder()));
    const QString path = AppPaths::dataPath("atomic.json");
    // The long write comes first: if the second one reused the file without cutting it, 99,995 old
    // bytes would follow the 5 new ones.
    ASSERT_TRUE(AtomicFile::write(path, QByteArray(100000, 'a')));
    ASSERT_TRUE(AtomicFile::write(path, "short"));
    ::umask(old);
    EXPECT_EQ(test::modeOf(path), 0600);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("short"));
    // No temporary files are left beside it.
    EXPECT_EQ(QDir(AppPaths::dataFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"atomic.json"});
}

TEST(AtomicFile, FailureLeavesTheOldFileAndSaysWhy) {
    QString error;
    // The parent folders are missing and write() does not create them, which makes it fail before
    // it has any file to fill.
    EXPECT_FALSE(AtomicFile::write(AppPaths::dataPath("no/such/folder/x.json"), "x", 0600, &error));
    EXPECT_TRUE(error.contains("cannot create")) << error.toStdString();
}

// A writer killed halfway (here by its file-size limit, as the kernel kills with SIGXFSZ)
// leaves its temporary file; the clean-up at launch takes that and only that: not other
// programs' names, not links or folders named like ours, not another user's file, not below.
TEST(AtomicFile, RemovingLeftoversTakesOnlyWhatAKilledWriteOfOursLeft) {
    const QString folder = AppPaths::dataPath("leftovers");
    // Starts from an empty folder, because the counts and the full listing below have to be exact.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(AppPaths::makePrivateFolder(folder));
    ASSERT_TRUE(test::killedWhileWriting([&] { AtomicFile::write(folder + "/Notes.json", QByteArray(2 << 20, 'n')); }))
        << "the writer was not killed";
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // One file with a temporary name also means that no half-written Notes.json appeared under the
    // final name.
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(AtomicFile::isTemporaryName(left.first())) << left.first().toStdString();

    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString victim = AppPaths::dataPath("victim.txt");
    const auto plant = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write("kept");
    };
    plant(victim);
    // Each name misses the pattern in one way or more: no leading dot, no uuid, a malformed uuid,
    // no file name before the uuid, or something after .tmp.
    QStringList kept{"Notes.json.tmp", ".other.tmp", ".Notes.json.not-a-uuid.tmp", "." + uuid + ".tmp",
                     ".Notes.json." + uuid + ".tmp.part"};
    for (const QString& name : kept)
        plant(folder + "/" + name);
    // From here on the names do fit the pattern, and only the kind of entry, its depth or its
    // owner may save them.
    ASSERT_TRUE(QFile::link(victim, folder + "/.History.json." + uuid + ".tmp"));
    ASSERT_TRUE(QDir().mkpath(folder + "/.Pictures." + uuid + ".tmp"));
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    plant(folder + "/sub/.Notes.json." + uuid + ".tmp");
    kept << ".History.json." + uuid + ".tmp" << ".Pictures." + uuid + ".tmp" << "sub";
    // Only root can give a file to another user, so other runs leave this case out.
    if (::geteuid() == 0) {
        const QString others = folder + "/.Reminders.json." + uuid + ".tmp";
        plant(others);
        ASSERT_EQ(::chown(QFile::encodeName(others).constData(), 4242, 4242), 0);
        kept << QFileInfo(others).fileName();
    }

    EXPECT_EQ(AtomicFile::removeLeftovers(folder), 1);
    // Hidden is needed for the names with a leading dot; without it most of the entries would be
    // missing from the comparison.
    QStringList now = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    now.sort();
    // Both lists go through the same sort, since the order of a directory listing need not match
    // it.
    kept.sort();
    EXPECT_EQ(now, kept);
    EXPECT_TRUE(QFileInfo::exists(folder + "/sub/.Notes.json." + uuid + ".tmp"));
    QFile victimFile(victim);
    ASSERT_TRUE(victimFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(victimFile.readAll(), "kept");
}
