#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillane;

namespace {

int modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

} // namespace

TEST(AppPaths, FollowTheXdgVariables) {
    const QString home = test::TempHome::current().path();
    EXPECT_EQ(AppPaths::dataFolder(), home + "/.local/share/Quillane");
    EXPECT_EQ(AppPaths::cacheFolder(), home + "/.cache/Quillane");
    EXPECT_EQ(AppPaths::dataPath("History.json"), home + "/.local/share/Quillane/History.json");
}

TEST(AppPaths, RelativeXdgValueIsIgnored) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "relative/place");
    EXPECT_EQ(AppPaths::dataFolder(), test::TempHome::current().path() + "/.local/share/Quillane");
    qputenv("XDG_DATA_HOME", saved);
}

TEST(AppPaths, PrivateFolderIs0700EvenUnderAPermissiveUmask) {
    const mode_t old = ::umask(0);
    const QString folder = AppPaths::dataPath("Pictures/deeper");
    EXPECT_TRUE(AppPaths::makePrivateFolder(folder));
    ::umask(old);
    EXPECT_EQ(modeOf(folder), 0700);
}

TEST(AtomicFile, WritesWithOwnerOnlyPermissionsAndReplacesWhole) {
    const mode_t old = ::umask(0);
    ASSERT_TRUE(AppPaths::makePrivateFolder(AppPaths::dataFolder()));
    const QString path = AppPaths::dataPath("atomic.json");
    ASSERT_TRUE(AtomicFile::write(path, QByteArray(100000, 'a')));
    ASSERT_TRUE(AtomicFile::write(path, "short"));
    ::umask(old);
    EXPECT_EQ(modeOf(path), 0600);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("short"));
    // No temporary files are left beside it.
    EXPECT_EQ(QDir(AppPaths::dataFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"atomic.json"});
}

TEST(AtomicFile, FailureLeavesTheOldFileAndSaysWhy) {
    QString error;
    EXPECT_FALSE(AtomicFile::write(AppPaths::dataPath("no/such/folder/x.json"), "x", 0600, &error));
    EXPECT_TRUE(error.contains("cannot create")) << error.toStdString();
}
