// The self-test's private settings: a copy in a private runtime folder that takes every write
// while it lives, and leaves the user's file and store as they were.
#include "platform/Defaults.h"
#include "probes/PrivateSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quillane {
namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PrivateSettings, writes_land_in_a_private_copy_that_goes_away) {
    Defaults& user = Defaults::shared();
    user.set(QStringLiteral("lastCapture"), QByteArray("{\"kind\":\"area\"}"));
    user.set(QStringLiteral("translationPresentation"), QStringLiteral("inPlace"));
    user.sync();
    const QString userFile = user.filePath();
    const QByteArray before = bytesOf(userFile);
    ASSERT_FALSE(before.isEmpty());

    QString folder;
    {
        const PrivateSettings copy;
        ASSERT_TRUE(copy.isPrivate());
        folder = copy.folder();
        EXPECT_TRUE(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));
        EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QLatin1String(PrivateSettings::folderPrefix)));
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u);

        Defaults& shared = Defaults::shared();
        EXPECT_NE(shared.filePath(), userFile);
        // The copy starts as the user's settings…
        EXPECT_EQ(shared.stringValue(QStringLiteral("translationPresentation")), QStringLiteral("inPlace"));
        // …and takes what the run changes.
        shared.remove(QStringLiteral("lastCapture"));
        shared.set(QStringLiteral("translationPresentation"), QStringLiteral("card"));
        shared.set(QStringLiteral("translationTargets"), QStringList{QStringLiteral("en")});
        shared.sync();
        EXPECT_EQ(bytesOf(userFile), before);
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(bytesOf(userFile), before);
    Defaults& back = Defaults::shared();
    EXPECT_EQ(back.filePath(), userFile);
    EXPECT_TRUE(back.contains(QStringLiteral("lastCapture")));
    EXPECT_EQ(back.stringValue(QStringLiteral("translationPresentation")), QStringLiteral("inPlace"));
    EXPECT_FALSE(back.contains(QStringLiteral("translationTargets")));
}

} // namespace
} // namespace quillane
