/*
 * Stores a watcher list before the program starts, waits until the log shows that the folder's
 * baseline was taken, and only then saves a picture, so that the file counts as new.
 */
#include "app/RunningApp.h"
#include "support/X11Peer.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace quillane::test;

// The built program picks up the stored watched folders at launch: a picture saved into one
// is copied into the pictures folder and hung as a card.
TEST(WatchedFolderLaunch, APictureSavedIntoAWatchedFolderBecomesACard) {
    requireDisplay();
    X11Lock lock;
    const QString drop = TempHome::current().path() + "/launch-drop";
    // A folder left from an earlier run would change the baseline count of 1.
    QDir(drop).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(drop));
    // Its content is no image, yet the baseline is expected to count it by name.
    RunningApp::writeFile(drop + "/already there.png", "old");
    // The folder path goes in as base64, and the whole list is encoded in base64 once more under
    // "@data".
    const QByteArray list = R"([{"id":"5B0C6E1A-8F43-4D2E-9A77-1C3B5D7E9F20","bookmark":")" +
                            drop.toUtf8().toBase64() + R"(","enabled":true,"name":"launch-drop"}])";
    RunningApp app("watched-folder",
                   R"({"welcomed": true, "folderWatchers": {"@data": ")" + list.toBase64() + R"("}})");
    app.start();
    ASSERT_TRUE(app.waitForLog("Folder watch: launch-drop baseline 1 picture(s), newest: already there.png"))
        << app.process().readAll().toStdString();

    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(drop + "/saved.png"));
    const QString copy = app.dataFolder() + "/Pictures/saved.png";
    // The history has to name the copy in the data folder, not the file that was saved.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return RunningApp::readFile(app.dataFolder() + "/History.json").contains(copy.toUtf8()); },
        10000))
        << RunningApp::readFile(app.dataFolder() + "/logs/Quillane.log").toStdString();
    EXPECT_TRUE(app.waitForLog("Folder watch: 1 new picture(s) in launch-drop: saved.png"));
    EXPECT_EQ(app.stopWith(SIGTERM), 0);
}
