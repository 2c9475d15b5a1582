// The window privacy self-test run as its own process on the test display: this program's
// own grab leaves the kept-out window out, the root window and ffmpeg's x11grab do not, so
// the report ends FAIL; the stored setting is left as it was.
#include "app/RunningApp.h"
#include "support/X11Peer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace quillane::test {
namespace {

// Runs the program to its end and returns its report split into lines. The report comes out twice,
// on standard output and in privacy.txt, and both must agree. The checks are EXPECT because
// GoogleTest's ASSERT cannot be used in a function that returns a value.
QStringList runProbe(RunningApp& app, bool noFlag) {
    QProcessEnvironment environment = app.environment();
    // Drops inherited settings of this kind, so that the variables set below are the ones the run
    // sees. keys() returns a list of its own, which makes removing inside the loop valid.
    for (const QString& key : environment.keys())
        if (key.startsWith("QUILLANE_"))
            environment.remove(key);
    environment.insert("QUILLANE_PRIVACY_PROBE", app.home() + "/privacy.txt");
    if (noFlag)
        environment.insert("QUILLANE_PRIVACY_NOFLAG", "1");
    QProcess& process = app.process();
    process.setProcessEnvironment(environment);
    process.start(QUILLANE_EXECUTABLE, {});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    const QString printed = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    EXPECT_EQ(QString::fromUtf8(RunningApp::readFile(app.home() + "/privacy.txt")), printed);
    return printed.split('\n');
}

TEST(PrivacyProbeRun, only_this_programs_own_grab_leaves_the_window_out) {
    test::X11Lock lock;
    // Stores the setting as true beforehand, so that the check at the end can tell whether the run
    // changed it.
    RunningApp app("privacy", R"({"welcomed": true, "hideFromScreenCapture": true})");
    const QStringList lines = runProbe(app, false);
    // The kit line counts no magenta while the other two grabs count as much magenta as green;
    // green appearing in all three shows that each grab did work.
    const QStringList expected = {
        "privacy default: sharingType raw 1",
        "privacy permission: granted",
        "privacy flag: .none",
        "privacy kit: hidden, green 22500 px, magenta 0 px",
        "privacy cgwindow: VISIBLE (magenta 22500 px), green 22500 px, magenta 22500 px",
        "privacy screencapture: VISIBLE (magenta 22500 px), green 22500 px, magenta 22500 px",
        "privacy window: hidden at birth, restored",
        "privacy probe: FAIL — a real screen recording (with the desktop's own screen recorder) still wants a look on this machine",
    };
    EXPECT_EQ(lines, expected);
    QFile settings(app.configHome() + "/Quillane/Quillane.conf");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    // A missing key reads as undefined, which is not equal to true, so a dropped setting fails
    // here as well as a changed one.
    EXPECT_EQ(QJsonDocument::fromJson(settings.readAll()).object().value("hideFromScreenCapture"), QJsonValue(true));
}

TEST(PrivacyProbeRun, without_the_flag_every_method_sees_the_magenta_window) {
    test::X11Lock lock;
    RunningApp app("privacy-noflag");
    const QStringList lines = runProbe(app, true);
    // Must stop the test on a mismatch, since the lines below index up to 7.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[2], "privacy flag: left at default");
    // Unlike the run with the flag, the program's own grab now counts the magenta too.
    EXPECT_EQ(lines[3], "privacy kit: VISIBLE (magenta 22500 px), green 22500 px, magenta 22500 px");
    EXPECT_TRUE(lines[7].startsWith("privacy probe: FAIL"));
}

} // namespace
} // namespace quillane::test
