/*
 * Launches the program twice, once without a settings folder and once over folders and files
 * opened to other users, and then reads the permission bits left on disk. Both rounds go through
 * the same launch, wait and stop before the modes are compared.
 */
#include "app/RunningApp.h"
#include "support/X11Peer.h"
#include "support/FileMode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillane::test;

namespace {

// A failed ASSERT returns from this helper alone; the calling test runs on but is marked as
// failed.
void setMode(const QString& path, int mode) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString(); }

} // namespace

// The data folder, its logs and the settings name every copy's program, time and size: after
// the program's launch they are the user's alone, whether it made them or found them open.
TEST(PrivateStorageLaunch, FoldersAndFilesAreTheUsersAloneAfterLaunch) {
    requireDisplay();
    X11Lock lock;
    for (const bool fresh : {true, false}) {
        RunningApp app(fresh ? "private-fresh" : "private-open");
        const QString config = app.configHome() + "/Quillane";
        const QString logs = app.dataFolder() + "/logs";
        if (fresh) {
            // Makes the program create the settings folder itself, so its mode comes from the
            // launch.
            QDir(config).removeRecursively();
        } else {
            // The files have to exist before chmod can open them up, so they are written first.
            RunningApp::writeFile(logs + "/Quillane.log", "[01-01 00:00:00.000] an earlier line\n");
            RunningApp::writeFile(logs + "/Quillane.old.log", "[01-01 00:00:00.000] an older line\n");
            RunningApp::writeFile(app.configHome() + "/QtProject.conf", "[FileDialog]\nlastVisited=file:///exports\n");
            for (const QString& folder : {config, app.dataFolder(), logs})
                setMode(folder, 0755);
            for (const QString& file : {config + "/Quillane.conf", logs + "/Quillane.log", logs + "/Quillane.old.log",
                                        app.configHome() + "/QtProject.conf"})
                setMode(file, 0644);
        }
        app.start();
        ASSERT_TRUE(app.waitForLog("App launched")) << app.process().readAll().toStdString();
        // The modes are read after the program has stopped, so nothing it writes on the way out is
        // missed.
        app.stopWith(SIGTERM);

        const char* launch = fresh ? "fresh launch" : "launch over open modes";
        for (const QString& folder : {config, app.dataFolder(), logs})
            EXPECT_EQ(modeOf(folder), 0700) << launch << ": " << folder.toStdString();
        QStringList files{config + "/Quillane.conf", logs + "/Quillane.log"};
        // These two are written by the test in the second round, so they are not expected after a
        // fresh launch.
        if (!fresh)
            files << logs + "/Quillane.old.log" << app.configHome() + "/QtProject.conf";
        for (const QString& file : files)
            EXPECT_EQ(modeOf(file), 0600) << launch << ": " << file.toStdString();
    }
}
