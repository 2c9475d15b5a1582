// Links the user put in the data folder: a folder of the program's that is a link (the logs
// on another disk, the pictures kept elsewhere) is used as it is and its target's mode left
// alone; a store that is a link and cannot be read is set aside as the link, its target
// untouched. Nothing outside the program's own folders changes but where such a link points.
#include "app/RunningApp.h"
#include "support/ClipboardPeerProcess.h"
#include "support/X11Peer.h"

#include <QDirIterator>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillane::test;

namespace {

int fullModeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

bool isLink(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

void makeFolder(const QString& path, int mode) {
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
}

} // namespace

TEST(StorageLinks, FoldersAndStoresThatAreLinksKeepTheirTargetsAsTheyWere) {
    X11Lock lock;
    RunningApp app("storage-links");
    const QString outside = app.home() + "/elsewhere";
    makeFolder(outside + "/shared-logs", 01777);
    makeFolder(outside + "/picture-disk", 0755);
    RunningApp::writeFile(outside + "/history-elsewhere.json", "not a history at all");
    ::chmod(QFile::encodeName(outside + "/history-elsewhere.json").constData(), 0644);
    QDir().mkpath(app.dataFolder());
    for (const auto& [name, target] : {std::pair{"logs", "shared-logs"}, std::pair{"Pictures", "picture-disk"},
                                       std::pair{"History.json", "history-elsewhere.json"}})
        ASSERT_TRUE(QFile::link(outside + "/" + target, app.dataFolder() + "/" + name));

    app.start();
    ASSERT_TRUE(app.waitForLog("Hotkey clipboard")) << app.process().readAll().toStdString();
    // A picture copied lands where the pictures link points, as the user meant.
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    picture.save(outside + "/copied.png");
    ClipboardPeerProcess copier({"--file", "image/png=" + outside + "/copied.png"});
    ASSERT_TRUE(copier.owns());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !QDir(outside + "/picture-disk").entryList({"Clipboard *.png"}, QDir::Files).isEmpty();
    }, 10000)) << "the copied picture did not land where the pictures link points";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isLink(app.dataFolder() + "/History.json"); }, 10000))
        << "the history was never written";
    EXPECT_EQ(app.stopWith(SIGTERM), 0);

    EXPECT_EQ(fullModeOf(outside + "/shared-logs"), 01777) << "the logs link's target kept its mode";
    EXPECT_EQ(fullModeOf(outside + "/picture-disk"), 0755);
    EXPECT_EQ(fullModeOf(outside + "/history-elsewhere.json"), 0644);
    EXPECT_EQ(RunningApp::readFile(outside + "/history-elsewhere.json"), "not a history at all");
    EXPECT_TRUE(isLink(app.dataFolder() + "/logs"));
    EXPECT_TRUE(isLink(app.dataFolder() + "/Pictures"));
    const QStringList setAside =
        QDir(app.dataFolder()).entryList({"History.json.corrupt-*"}, QDir::AllEntries | QDir::System);
    ASSERT_EQ(setAside.size(), 1) << "the unreadable history was not set aside";
    EXPECT_TRUE(isLink(app.dataFolder() + "/" + setAside.first())) << "it is set aside as the link it was";
    EXPECT_EQ(fullModeOf(app.dataFolder() + "/History.json"), 0600);

    // Nothing else outside the data folder was written.
    QStringList written;
    QDirIterator it(outside, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next().mid(outside.size() + 1);
        if (!path.startsWith("picture-disk/") && !path.startsWith("shared-logs/"))
            written.append(path);
    }
    written.sort();
    EXPECT_EQ(written, (QStringList{"copied.png", "history-elsewhere.json"}));
}
