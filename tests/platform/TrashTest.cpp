/*
 * Moves real files to the trash of a data home chosen through XDG_DATA_HOME, then looks at what is
 * on disk, and checks that a failure comes with a message.
 */
#include "platform/AppPaths.h"
#include "platform/Trash.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// A failed ASSERT here returns from this helper only; the calling test is marked as failed but
// runs on.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("to be trashed");
}

} // namespace

// Qt 6.4 would "succeed" into the current folder while the data home is missing.
TEST(Trash, ReachesTheTrashOfTheDataHomeEvenBeforeItExists) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const QString dataHome = test::TempHome::current().path() + "/fresh-data-home";
    QDir(dataHome).removeRecursively();
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    // An empty current folder of its own, so that a file trashed into it by mistake shows in the
    // last check.
    const QString workDir = test::TempHome::current().path() + "/work";
    QDir().mkpath(workDir);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(workDir);

    const QString file = test::TempHome::current().path() + "/pictures/Clipboard a.png";
    touch(file);
    QString error;
    const bool moved = Trash::moveToTrash(file, &error);

    // Comes before the first ASSERT, which returns from the test on failure and would leave later
    // tests in the work folder.
    QDir::setCurrent(previous);
    qputenv("XDG_DATA_HOME", saved);
    ASSERT_TRUE(moved) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
    // The trash keeps the file under files/ and a record of the same name plus .trashinfo under
    // info/.
    EXPECT_TRUE(QFileInfo::exists(dataHome + "/Trash/files/Clipboard a.png"));
    EXPECT_TRUE(QFileInfo::exists(dataHome + "/Trash/info/Clipboard a.png.trashinfo"));
    EXPECT_TRUE(QDir(workDir).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST(Trash, MissingFileFailsWithAReason) {
    QString error;
    EXPECT_FALSE(Trash::moveToTrash(test::TempHome::current().path() + "/no-such-file.png", &error));
    EXPECT_FALSE(error.isEmpty());
}
