/*
 * Runs the shared capture controller against a live X server, from begin to a cancel, a finished
 * area or a picked window. begin returns before the overlay is up, so tests wait for isUp before
 * they use the surface, the window or the backdrop. Tests then either call the surface's requests
 * directly or send real keys and clicks with xdotool. The fixture's hooks collect accepted
 * pictures and alerts, which the tests compare with the log, the clipboard and the stored last
 * capture.
 */
#include "HeldKeys.h"
#include "SurfaceFixture.h"
#include "TestWindows.h"

#include "capture/CaptureController.h"
#include "capture/CaptureOverlayWindow.h"
#include "capture/CaptureResults.h"
#include "capture/SurfaceControl.h"
#include "intake/Inbox.h"
#include "platform/GlobalKeys.h"
#include "platform/Pasteboard.h"
#include "platform/ScreenGrab.h"
#include "support/LogLines.h"
#include "support/PointerMotion.h"
#include "support/ClipboardReadback.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QWidget>

namespace quillane {
namespace {

using test::LogSince;

void xdotool(const QStringList& arguments) {
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

class CaptureControllerTest : public test::SurfaceFixture {
protected:
    void SetUp() override {
        test::requireDisplay();
        test::X11Lock lock;
        SurfaceFixture::SetUp();
        CaptureServices& services = CaptureController::services();
        // The services outlive a test, so they are emptied first: a hook left by an earlier test
        // may refer to that test's local variables.
        services = {};
        services.holdKey = test::holdKey;
        // Records what the controller hands over. from is empty for an area and holds the title
        // for a picked window.
        services.acceptCapture = [this](const QString& path, const std::optional<QString>& from) {
            accepted << path;
            acceptedFrom = from;
        };
        CaptureController::alert() = [this](const QString& message, const QString& informative) {
            alerts << message + " / " + informative;
        };
    }

    void TearDown() override {
        // Closing comes first, so that a test which stopped halfway does not leave its overlay
        // over the next one.
        controller().close();
        // Ends the forced answer that the refused permission test sets.
        ScreenGrab::setPermissionForTesting(std::nullopt);
        SurfaceFixture::TearDown();
    }

    static CaptureController& controller() { return CaptureController::shared(); }

    bool beginAndWait() {
        controller().begin();
        return test::waitUntil([] { return controller().isUp(); });
    }

    QStringList alerts;
    QStringList accepted;
    std::optional<QString> acceptedFrom;
};

TEST_F(CaptureControllerTest, a_second_start_while_starting_or_shown_changes_nothing) {
    const LogSince log;
    // The second call arrives while the first is still starting, and the third, further down, when
    // the overlay is shown. A single "entering" line in the log shows that both were ignored.
    controller().begin();
    controller().begin();
    ASSERT_TRUE(test::waitUntil([] { return controller().isUp(); }));
    controller().begin();
    QTest::qWait(50);
    EXPECT_EQ(log.lines().filter("Capture: entering on ").size(), 1);
    // The overlay covers exactly the screen under the pointer.
    EXPECT_EQ(controller().window()->geometry(), controller().screen()->geometry());
    // The backdrop is measured in device pixels: a 1920 × 1080 screen with a ratio of 2 needs 3840
    // × 2160.
    EXPECT_EQ(controller().backdrop()->size(),
              controller().screen()->geometry().size() * controller().screen()->devicePixelRatio());
    EXPECT_TRUE(controller().holdsEscape());
}

TEST_F(CaptureControllerTest, escape_right_click_and_a_click_on_nothing_cancel_and_give_the_front_back) {
    test::TestWindows others;
    test::X11Peer peer;
    ASSERT_TRUE(peer.openWindow("editor", "Editor"));
    const uint32_t before = peer.activeWindow();
    const struct {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"escape", [] { xdotool({"key", "Escape"}); }},
        {"right_click", [] { xdotool({"click", "3"}); }},
        {"click_on_nothing", [] { xdotool({"click", "1"}); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const LogSince log;
        // The click case counts on there being no window to pick under this point.
        test::movePointer(20, 20);
        ASSERT_TRUE(beginAndWait());
        // The result is not checked. The wait only gives the overlay time to take the front, so
        // that its return to the editor below means something.
        test::waitUntil([&] { return peer.activeWindow() != before; }, 500);
        way.leave();
        ASSERT_TRUE(test::waitUntil([] { return !controller().isUp(); }));
        EXPECT_TRUE(log.lines().contains("Capture: cancelled"));
        EXPECT_TRUE(test::waitUntil([&] { return peer.activeWindow() == before; }));
        // The Escape grab has to end with the capture, or the key would stay taken from other
        // programs.
        EXPECT_FALSE(controller().holdsEscape());
    }
}

TEST_F(CaptureControllerTest, escape_with_a_menu_open_closes_only_the_menu) {
    ASSERT_TRUE(beginAndWait());
    controller().surface()->state().panel = CaptureState::Panel::ratio;
    xdotool({"key", "Escape"});
    ASSERT_TRUE(test::waitUntil([] {
        // The surface goes away with the capture, so it is tested before use: if Escape closed
        // everything, this wait fails instead of reading through a null pointer.
        return controller().surface() &&
               controller().surface()->state().panel == CaptureState::Panel::none;
    }));
    EXPECT_TRUE(controller().isUp());
    xdotool({"key", "Escape"});
    EXPECT_TRUE(test::waitUntil([] { return !controller().isUp(); }));
}

TEST_F(CaptureControllerTest, escape_held_by_another_client_is_logged_and_the_capture_goes_on) {
    // Takes Escape before the capture starts, so that the controller's own grab is refused. The
    // capture must still come up, with holdsEscape false.
    const GlobalKeys::Grab elsewhere = GlobalKeys::shared().grab(0xff1b, 0, 4040);
    ASSERT_EQ(elsewhere.status, GlobalKeys::ok);
    const LogSince log;
    ASSERT_TRUE(beginAndWait());
    EXPECT_FALSE(controller().holdsEscape());
    EXPECT_TRUE(log.lines().contains(
        "Capture: Escape hot key refused (-9878) — it will only work while this app is front"));
    // Without this release, later captures in the same process would be refused Escape too.
    GlobalKeys::shared().release(elsewhere.token);
}

TEST_F(CaptureControllerTest, a_refused_permission_shows_the_alert_and_nothing_else) {
    ScreenGrab::setPermissionForTesting(false);
    const LogSince log;
    controller().begin();
    QTest::qWait(50);
    // Neither starting nor shown: a refusal has to clear the starting state, or the next begin
    // would be ignored.
    EXPECT_FALSE(controller().isStarting());
    EXPECT_FALSE(controller().isUp());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith("The screen could not be captured / "));
    EXPECT_EQ(log.lines().filter("Capture failed: ").size(), 1);
    EXPECT_TRUE(log.lines().filter("Capture: entering").isEmpty());
}

TEST_F(CaptureControllerTest, a_finished_area_is_written_copied_hung_and_remembered) {
    test::TestWindows others;
    const uint32_t red = others.open(QRect(200, 200, 300, 200), 0xff0000, "Red");
    ASSERT_TRUE(test::waitUntil([&] { return others.isMapped(red); }));
    QTest::qWait(100);
    test::movePointer(20, 20);
    ASSERT_TRUE(beginAndWait());
    // The area lies wholly inside the red window, which spans 200 to 500 across and 200 to 400
    // down, so the pixel checked below must be red. fromQt converts it to the coordinates the
    // surface uses.
    const QRectF area = ScreenSpace::fromQt(QRectF(250, 250, 100, 50));
    controller().surface()->requests.onFinish(area);
    // No wait is needed here: an area is handed over before onFinish returns, unlike a picked
    // window.
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_FALSE(acceptedFrom);
    const QImage written(accepted[0]);
    EXPECT_EQ(written.size(), QSize(100, 50));
    EXPECT_EQ(written.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_TRUE(Inbox::isScreenCapture(accepted[0]));
    // The picture shows the user's screen, so neither the group nor others may read the file.
    EXPECT_EQ(QFile(accepted[0]).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    const QStringList types = test::clipboardTargets();
    EXPECT_TRUE(types.contains("image/png"));
    EXPECT_TRUE(types.contains("text/uri-list"));
    EXPECT_TRUE(types.contains("app.quillane.ownWrite"));
    EXPECT_EQ(LastCapture::stored()->kind, LastCapture::Kind::area);
    EXPECT_EQ(LastCapture::stored()->rect, area);
    others.close(red);
}

TEST_F(CaptureControllerTest, the_whole_screen_is_stored_as_a_screen_capture) {
    ASSERT_TRUE(beginAndWait());
    const QRectF whole = ScreenSpace::frame(controller().screen());
    // onFinish gets just a rectangle, so the screen kind must be recognised from its covering the
    // whole frame.
    controller().surface()->requests.onFinish(whole);
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_EQ(LastCapture::stored()->kind, LastCapture::Kind::screen);
}

TEST_F(CaptureControllerTest, an_unwritable_pictures_folder_alerts_and_leaves_clipboard_and_line) {
    const QString folder = Inbox::folder();
    QDir(folder).removeRecursively();
    // Only the parent folder is made again; a plain file then takes the name of the pictures
    // folder, so no picture can be written into it.
    QDir().mkpath(QFileInfo(folder).path());
    {
        QFile plain(folder);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    auto* before = new QMimeData;
    before->setText(QStringLiteral("on the clipboard before"));
    ASSERT_TRUE(Pasteboard::general().write(before));
    ASSERT_TRUE(beginAndWait());
    controller().surface()->requests.onFinish(ScreenSpace::fromQt(QRectF(10, 10, 50, 50)));
    EXPECT_TRUE(accepted.isEmpty());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(test::clipboardText(), QStringLiteral("on the clipboard before")) << "the failed capture left the clipboard alone";
    // The plain file has to go, or the pictures folder could not be made again under this name.
    QFile::remove(folder);
}

TEST_F(CaptureControllerTest, a_picked_window_of_another_program_is_grabbed_once_the_overlay_is_gone) {
    test::TestWindows others;
    const uint32_t green = others.open(QRect(600, 300, 120, 80), 0x00ff00, "Greenery");
    ASSERT_TRUE(test::waitUntil([&] { return others.isMapped(green); }));
    QTest::qWait(100);
    ASSERT_TRUE(beginAndWait());
    std::optional<PickableWindow> window;
    for (const PickableWindow& each : controller().surface()->state().windows)
        if (each.id == green)
            window = each;
    ASSERT_TRUE(window);
    controller().surface()->requests.onPick(*window);
    // The overlay is gone as soon as onPick returns, while the picture arrives later; the wait
    // below covers that gap.
    EXPECT_FALSE(controller().isUp());
    ASSERT_TRUE(test::waitUntil([this] { return !accepted.isEmpty(); }));
    EXPECT_EQ(acceptedFrom, "Greenery");
    const QImage written(accepted[0]);
    EXPECT_EQ(written.size(), QSize(120, 80));
    EXPECT_EQ(written.pixel(60, 40), qRgb(0, 255, 0));
    EXPECT_EQ(LastCapture::stored()->kind, LastCapture::Kind::window);
    EXPECT_EQ(LastCapture::stored()->windowID, green);
    // Gone by the time it is taken: the window's own text.
    ASSERT_TRUE(beginAndWait());
    // The window closes while the overlay is up, so the pick names an id that no longer exists and
    // must end in an alert.
    others.close(green);
    QTest::qWait(50);
    controller().surface()->requests.onPick(*window);
    ASSERT_TRUE(test::waitUntil([this] { return !alerts.isEmpty(); }));
    EXPECT_TRUE(alerts[0].endsWith("That window had closed before the picture was taken."));
}

TEST_F(CaptureControllerTest, windows_kept_out_of_grabs_are_off_the_frozen_picture_and_back_after) {
    // Bypassing the window manager and its frame keeps the window exactly where setGeometry puts
    // it, which the pixel check below depends on.
    QWidget kept(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    kept.setStyleSheet("background: rgb(0, 0, 255);");
    kept.setAutoFillBackground(true);
    QPalette palette = kept.palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    kept.setPalette(palette);
    kept.setGeometry(300, 300, 200, 150);
    kept.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kept));
    QTest::qWait(150);
    CaptureController::services().windowsLeftOutOfCapture = [&kept](bool) {
        return QList<QWidget*>{&kept};
    };
    test::movePointer(20, 20);
    ASSERT_TRUE(beginAndWait());
    const QImage& frozen = *controller().backdrop();
    const double ratio = controller().screen()->devicePixelRatio();
    // The point 400,375 is the middle of the blue window (300 + 100, 300 + 75). It is multiplied
    // by the ratio because the frozen picture is in device pixels.
    EXPECT_NE(frozen.pixel(QPointF(400 * ratio, 375 * ratio).toPoint()), qRgb(0, 0, 255));
    // The window stays hidden for as long as the capture is up, not just during the grab, and
    // close shows it again.
    EXPECT_FALSE(kept.isVisible());
    controller().close();
    EXPECT_TRUE(kept.isVisible());
}

} // namespace
} // namespace quillane
