#include "FixedTmpFiles.h"
#include "RunningApp.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <gtest/gtest.h>

// The running program captures the screen when its key is pressed: one overlay at a time, an
// area drawn with the pointer and confirmed with Return becomes a file, a clipboard item, a
// card and the last capture.

using namespace quillane::test;

namespace {

void xdotool(const QStringList& arguments) {
    runTool("xdotool", arguments);
}

int count(const QByteArray& text, const QByteArray& part) {
    return int(text.count(part));
}

class CaptureEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        requireDisplay();
        X11Lock lock;
        // The program must start as itself, not as a harness another run's request names.
        fixed = std::make_unique<FixedTmpFiles>();
    }
    void TearDown() override { fixed.reset(); }

    std::unique_ptr<FixedTmpFiles> fixed;
};

} // namespace

TEST_F(CaptureEndToEnd, the_capture_key_twice_starts_once_and_an_area_reaches_file_clipboard_and_line) {
    RunningApp app("capture-e2e");
    app.start();
    ASSERT_TRUE(app.waitForLog("Hotkey capture:"));
    movePointer(100, 100);
    xdotool({"key", "ctrl+alt+s"});
    xdotool({"key", "ctrl+alt+s"});
    ASSERT_TRUE(app.waitForLog("Capture: entering on "));
    QTest::qWait(400);
    const QByteArray log = RunningApp::readFile(app.dataFolder() + "/logs/Quillane.log");
    EXPECT_EQ(count(log, "Capture: entering on "), 1);

    movePointer(300, 300);
    xdotool({"mousedown", "1"});
    movePointer(400, 360);
    movePointer(500, 400);
    xdotool({"mouseup", "1"});
    QTest::qWait(200);
    xdotool({"key", "Return"});
    ASSERT_TRUE(app.waitForLog("Capture: 200×100 → Screenshot "));

    const QStringList pictures = QDir(app.dataFolder() + "/Pictures").entryList({"Screenshot *.png"});
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(QImage(app.dataFolder() + "/Pictures/" + pictures[0]).size(), QSize(200, 100));
    const QString targets = runTool("xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"});
    EXPECT_TRUE(targets.contains("image/png"));
    EXPECT_TRUE(targets.contains("text/uri-list"));
    EXPECT_TRUE(targets.contains("app.quillane.ownWrite"));
    const QByteArray settings = RunningApp::readFile(app.configHome() + "/Quillane/Quillane.conf");
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return RunningApp::readFile(app.configHome() + "/Quillane/Quillane.conf").contains("lastCapture");
    }, 5000));
    // The card is written with the history.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QByteArray history = RunningApp::readFile(app.dataFolder() + "/History.json");
        return history.contains(pictures[0].toUtf8()) ||
               history.contains(QUrl::toPercentEncoding(pictures[0]));
    }, 10000));
    (void)settings;
}

TEST_F(CaptureEndToEnd, escape_leaves_without_a_picture) {
    RunningApp app("capture-e2e-escape");
    app.start();
    ASSERT_TRUE(app.waitForLog("Hotkey capture:"));
    xdotool({"key", "ctrl+alt+s"});
    ASSERT_TRUE(app.waitForLog("Capture: entering on "));
    QTest::qWait(300);
    xdotool({"key", "Escape"});
    ASSERT_TRUE(app.waitForLog("Capture: cancelled"));
    EXPECT_TRUE(QDir(app.dataFolder() + "/Pictures").entryList({"Screenshot *.png"}).isEmpty());
}

// A drag that makes a flat area, 50 × 0, gives no picture: Return brings the alert that says
// the area could not be read back, titled by the program's name so that nothing of it is cut.
TEST_F(CaptureEndToEnd, a_flat_area_cannot_be_read_back_and_says_so) {
    RunningApp app("capture-e2e-flat");
    app.start();
    ASSERT_TRUE(app.waitForLog("Hotkey capture:"));
    movePointer(500, 500);
    xdotool({"key", "ctrl+alt+s"});
    ASSERT_TRUE(app.waitForLog("Capture: entering on "));
    QTest::qWait(400);
    xdotool({"mousedown", "1"});
    for (int x = 510; x <= 550; x += 10)
        movePointer(x, 500);
    xdotool({"mouseup", "1"});
    QTest::qWait(200);
    xdotool({"key", "Return"});
    ASSERT_TRUE(app.waitForLog("Capture failed: That area could not be read back from the screen."));
    QString alert;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        alert = runTool("xdotool", {"search", "--onlyvisible", "--pid", QString::number(app.process().processId()),
                                    "--name", ".+"})
                    .section('\n', 0, 0);
        return !alert.isEmpty();
    }, 5000)) << "no alert showed";
    EXPECT_EQ(runTool("xdotool", {"getwindowname", alert}).trimmed(), QStringLiteral("Quillane"));
    EXPECT_TRUE(QDir(app.dataFolder() + "/Pictures").entryList({"Screenshot *.png"}).isEmpty());
    xdotool({"key", "Return"});
}

namespace {

bool twoMonitors() {
    return runTool("xrandr", {"--listmonitors"}).startsWith("Monitors: 2");
}

} // namespace

TEST_F(CaptureEndToEnd, on_the_second_screen_at_two_pixels_per_point_only_it_is_frozen) {
    if (!twoMonitors())
        GTEST_SKIP() << "needs the two-screen session: QUILLANE_SESSION_SHAPE=two-screens scripts/test";
    RunningApp app("capture-e2e-hidpi");
    app.start({"QT_SCREEN_SCALE_FACTORS=LEFT=1;RIGHT=2"});
    ASSERT_TRUE(app.waitForLog("Hotkey capture:"));
    // RIGHT starts at device pixel 1920; at 2× its 1280×1024 pixels are 640×512 points.
    movePointer(2100, 300);
    xdotool({"key", "ctrl+alt+s"});
    ASSERT_TRUE(app.waitForLog("Capture: entering on RIGHT"))
        << RunningApp::readFile(app.dataFolder() + "/logs/Quillane.log").toStdString();
    QTest::qWait(400);
    const QString found = runTool("xdotool", {"search", "--pid", QString::number(app.process().processId()),
                                              "--onlyvisible", "--name", ".*"});
    bool covered = false;
    for (const QString& id : found.split('\n', Qt::SkipEmptyParts))
        if (describeWindow(id.toUInt()).geometry == QRect(1920, 0, 1280, 1024))
            covered = true;
    EXPECT_TRUE(covered) << "no window of ours covers the second screen exactly";

    movePointer(2000, 100);
    xdotool({"mousedown", "1"});
    movePointer(2100, 150);
    movePointer(2200, 200);
    xdotool({"mouseup", "1"});
    QTest::qWait(200);
    xdotool({"key", "Return"});
    // 200 × 100 device pixels are 100 × 50 points, written at 2 pixels a point.
    ASSERT_TRUE(app.waitForLog("Capture: 200×100 → Screenshot "));
    // Stored y-up: pixels 2000…2200 × 100…200 are points 1960…2060 × 50…100 from the top, and
    // the primary screen's top is y = 1080.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return RunningApp::readFile(app.configHome() + "/Quillane/Quillane.conf").contains("lastCapture");
    }, 5000));
    const QByteArray conf = RunningApp::readFile(app.configHome() + "/Quillane/Quillane.conf");
    EXPECT_TRUE(conf.contains(QByteArray(R"({"kind":"area","rect":[[1960,980],[100,50]]})").toBase64()))
        << conf.toStdString();
}
