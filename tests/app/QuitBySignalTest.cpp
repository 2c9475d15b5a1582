/*
 * Starts the built program on the test display, lets it take a text from the clipboard, opens its
 * settings window from the tray and then sends it a signal. The program has to exit by itself with
 * code 0, leave no crash report, and keep the copied text in its history and parseable JSON in its
 * settings. The one test body runs once for each listed signal, with the tray up before the
 * program and the history written before the signal is sent.
 */
#include "app/RunningApp.h"
#include "app/TrayOnDisplay.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace quillane::test;

namespace {

bool settingsWindowShows(RunningApp& app) {
    for (quint32 window : windowsOf(app, {"--name", "^Settings$"}))
        if (describeWindow(window).viewable)
            return true;
    return false;
}

// Opens the settings window as a user does: a click on the tray icon opens the status menu,
// whose last item but one is "Settings…".
void openSettingsFromTheTray(RunningApp& app) {
    std::optional<QRect> icon;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (icon = trayIcon(app)).has_value(); }, 10000))
        << "the tray icon did not show";
    const QPoint centre = icon->center();
    for (int attempt = 0; attempt < 3; ++attempt) {
        runTool("xdotool", {"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
        QTest::qWait(700);
        // With nothing selected in the menu, the first Up goes to the last item and the second to
        // the one before it. If the click or the keys came to nothing, the next attempt starts
        // again from the click.
        runTool("xdotool", {"key", "Up", "Up", "Return"});
        if (QTest::qWaitFor([&] { return settingsWindowShows(app); }, 3000))
            break;
    }
    ASSERT_TRUE(settingsWindowShows(app)) << "the settings window did not open";
}

struct QuitCase {
    const char* name;
    int signalNumber;
};

// The lock is a member, so it is taken before SetUp and let go only after the test's own program
// and tray are gone.
class QuitBySignal : public ::testing::TestWithParam<QuitCase> {
protected:
    void SetUp() override {
        requireDisplay();
        ASSERT_FALSE(runTool("xdotool", {"version"}).isEmpty()) << "xdotool is not installed";
        movePointer(960, 900);
    }
    X11Lock lock;
};

} // namespace

TEST_P(QuitBySignal, AfterTheSettingsWindowWasOpenedEndsCleanlyWithEverythingSaved) {
    Tray tray(Tray::Edge::bottom);
    ASSERT_TRUE(tray.waitUntilReady()) << "trayer did not start (is it installed?)";
    RunningApp app(QString("quit-") + GetParam().name);
    app.start();
    ASSERT_TRUE(app.waitForLog("App launched")) << app.process().readAll().toStdString();
    QTest::qWait(500); // the clipboard watcher takes what is on the clipboard now as seen

    const QByteArray copied = QByteArray("kept through ") + GetParam().name;
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-quiet"});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write(copied);
    // The end of input tells xclip that the text is complete. With -quiet it stays in the
    // foreground to serve the selection, so it is still this process that is killed at the end.
    xclip.closeWriteChannel();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return RunningApp::readFile(app.dataFolder() + "/History.json").contains(copied); }, 5000));

    openSettingsFromTheTray(app);
    // An ASSERT in a helper only returns from that helper, so the test has to stop here by itself.
    if (HasFatalFailure())
        return;

    const std::optional<int> status = app.stopWith(GetParam().signalNumber);
    const QString output = QString::fromUtf8(app.process().readAll());
    ASSERT_TRUE(status.has_value()) << "did not end by itself, or crashed: " << output.toStdString();
    EXPECT_EQ(*status, 0) << output.toStdString();
    EXPECT_TRUE(QDir(app.dataFolder() + "/CrashReports").entryList(QDir::Files).isEmpty());

    EXPECT_TRUE(RunningApp::readFile(app.dataFolder() + "/History.json").contains(copied));
    // A missing or empty settings file fails here too: readFile gives no bytes for it, and no
    // bytes are not valid JSON.
    QJsonParseError error{};
    QJsonDocument::fromJson(RunningApp::readFile(app.configHome() + "/Quillane/Quillane.conf"), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    xclip.kill();
    xclip.waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitBySignal,
                         ::testing::Values(QuitCase{"SIGTERM", SIGTERM}, QuitCase{"SIGINT", SIGINT},
                                           QuitCase{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });
