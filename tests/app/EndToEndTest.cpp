/*
 * Starts the program as a child process and judges it from outside, by its window, files, output
 * and exit code. The tests that copy text or send a signal first wait for a sign that the program
 * is ready, because acting earlier would miss the behaviour under test. The fixture holds a lock
 * and moves the pointer down, away from the line at the top of the screen.
 */
#include "app/RunningApp.h"
#include "platform/Compositor.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

using namespace quillane::test;

namespace {

// How many rectangles make up the window's X input shape: 0 means every click goes through.
int inputRectangles(quint32 window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // A failed request gives no reply and counts as −1, which keeps it apart from an empty input
    // shape, which gives 0. xcb hands the reply over as allocated memory that the caller must
    // free.
    auto* reply = xcb_shape_get_rectangles_reply(
        connection, xcb_shape_get_rectangles(connection, window, XCB_SHAPE_SK_INPUT), nullptr);
    const int count = reply ? xcb_shape_get_rectangles_rectangles_length(reply) : -1;
    std::free(reply);
    xcb_disconnect(connection);
    return count;
}

class RunningProgram : public ::testing::Test {
protected:
    void SetUp() override {
        requireDisplay();
        ASSERT_FALSE(runTool("xdotool", {"version"}).isEmpty()) << "xdotool is not installed";
        movePointer(960, 900);
    }
    // As a member the lock is constructed before SetUp and destroyed only after TearDown, so it
    // spans the whole test.
    X11Lock lock;
};

} // namespace

TEST_F(RunningProgram, ACopyHangsAsACardAndTheLinePeeksAtTheTopOfTheScreen) {
    RunningApp app("peek");
    app.start();
    const quint32 panel = app.waitForPanel();
    ASSERT_NE(panel, 0u) << app.process().readAll().toStdString();
    ASSERT_TRUE(app.waitForLog("App launched"));
    EXPECT_FALSE(describeWindow(panel).viewable) << "nothing to show at launch";
    QTest::qWait(500); // the clipboard watcher takes what is on the clipboard now as seen

    // With -quiet xclip stays in the foreground, so this process goes on owning the clipboard
    // until it is killed at the end.
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-quiet"});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write("copied onto the line");
    // xclip reads its input to the end before it offers the text, so nothing is copied until the
    // channel closes.
    xclip.closeWriteChannel();

    ASSERT_TRUE(QTest::qWaitFor([&] { return describeWindow(panel).viewable; }, 3000))
        << "the line did not come down";
    // The clock starts once the panel has been seen, and the checks below run on its time. Going
    // up takes about 2.5 + 0.5 + 0.3 = 3.3 s, so the limits leave 0.8 s below and 1.2 s above.
    QElapsedTimer shown;
    shown.start();
    const WindowInfo info = describeWindow(panel);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(info.geometry, QRect(screen.left(), screen.top(), screen.width(), 210));
    EXPECT_TRUE(info.overrideRedirect) << "kept out of the window manager's hands";
    // Where a compositor runs the panel is see-through; without one it paints what lay
    // beneath it and needs no alpha.
    EXPECT_EQ(info.depth, quillane::Compositor::isRunning() ? 32 : 24);
    EXPECT_EQ(inputRectangles(panel), 0) << "clicks away from the cards go through";

    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return RunningApp::readFile(app.dataFolder() + "/History.json").contains("copied onto the line"); },
        3000));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !describeWindow(panel).viewable; }, 6000))
        << "the line did not go up again";
    // A 2.5 s peek, half a second with the pointer away, 0.3 s before the panel goes.
    EXPECT_GE(shown.elapsed(), 2500);
    EXPECT_LE(shown.elapsed(), 4500);

    EXPECT_EQ(app.stopWith(SIGTERM), 0) << app.process().readAll().toStdString();
    xclip.kill();
    xclip.waitForFinished();
}

struct StopCase {
    const char* name;
    int signalNumber;
};

// RunningProgram already brings in testing::Test. TestWithParam would add a second copy of that
// base, so only the parameter interface is mixed in.
class StoppedBySignal : public RunningProgram, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedBySignal, PutsTheScreenshotFolderBackAndExitsWithZero) {
    RunningApp app(GetParam().name, R"({"welcomed": true, "screenshotInboxEnabled": true})");
    const QString keyfile = app.configHome() + "/glib-2.0/settings/keyfile";
    // Written before the start, so the program finds a folder already set that it has to put back.
    RunningApp::writeFile(keyfile, "[org/gnome/gnome-screenshot]\nauto-save-directory='/srv/shots'\n");
    app.start();
    const QByteArray pictures = (app.dataFolder() + "/Pictures").toUtf8();
    // Without this wait the signal could arrive before the redirect, and the untouched file would
    // pass the checks on its contents.
    ASSERT_TRUE(QTest::qWaitFor([&] { return RunningApp::readFile(keyfile).contains(pictures); }, 10000))
        << "the screenshot folder was not redirected: " << RunningApp::readFile(keyfile).toStdString();

    EXPECT_EQ(app.stopWith(GetParam().signalNumber), 0) << app.process().readAll().toStdString();
    const QByteArray after = RunningApp::readFile(keyfile);
    EXPECT_TRUE(after.contains("'/srv/shots'")) << after.toStdString();
    EXPECT_FALSE(after.contains(pictures)) << after.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedBySignal,
                         ::testing::Values(StopCase{"SIGTERM", SIGTERM}, StopCase{"SIGINT", SIGINT},
                                           StopCase{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunningProgram, TheMenuProbeReportsTheEditKeysAfterTheFormerSettingsWereCopied) {
    RunningApp app("menu-probe", "{}");
    // The current settings start empty, so a retentionDays of 30 has to come from this former
    // file. Its flag is false here and must read true afterwards.
    RunningApp::writeFile(app.configHome() + "/Quillane/com.kestrova.quillane.conf",
                          R"({"retentionDays": 30, "migratedFromBundleID": false})");
    const QString report = app.home() + "/menu-report.txt";
    app.start({"QUILLANE_MENU_PROBE=" + report});
    ASSERT_TRUE(app.process().waitForFinished(10000));
    EXPECT_EQ(app.process().exitCode(), 0);
    // The report file is compared whole and ends without a line break; the printed copy has one
    // after it.
    const QString expected = "edit menu probe:\n"
                             "PASS  activation policy stays .accessory, no menu bar shown\n"
                             "PASS  main menu installed\n"
                             "PASS  cut / copy / paste / select all key equivalents present";
    EXPECT_EQ(QString::fromUtf8(RunningApp::readFile(report)), expected);
    EXPECT_TRUE(QString::fromUtf8(app.process().readAll()).contains(expected + "\n"));

    const QByteArray settings = RunningApp::readFile(app.configHome() + "/Quillane/Quillane.conf");
    EXPECT_TRUE(settings.contains("\"retentionDays\": 30")) << settings.toStdString();
    EXPECT_TRUE(settings.contains("\"migratedFromBundleID\": true")) << settings.toStdString();
}
