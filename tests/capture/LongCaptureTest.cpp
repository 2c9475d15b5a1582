#include "HeldKeys.h"
#include "SurfaceFixture.h"

#include "capture/CaptureBar.h"
#include "capture/CaptureController.h"
#include "capture/LongCapture.h"
#include "capture/LongStitcher.h"
#include "capture/SurfaceControl.h"
#include "platform/GlobalKeys.h"
#include "platform/ScreenGrab.h"
#include "platform/ScreenSpace.h"
#include "support/LogLines.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>

namespace quillane {
namespace {

using test::LogSince;

// A long capture over a page of text the test scrolls with the wheel, under the overlay.
class LongCaptureTest : public test::SurfaceFixture {
protected:
    void SetUp() override {
        test::requireDisplay();
        test::X11Lock lock;
        SurfaceFixture::SetUp();
        CaptureServices& services = CaptureController::services();
        services = {};
        services.holdKey = test::holdKey;
        services.acceptCapture = [this](const QString& path, const std::optional<QString>&) {
            accepted << path;
        };
        CaptureController::alert() = [](const QString&, const QString&) {};
        page = std::make_unique<QPlainTextEdit>();
        page->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        QStringList lines;
        for (int i = 1; i <= 300; ++i)
            lines << QStringLiteral("line %1 of the page, %2 words").arg(i).arg(i * 7919 % 1000);
        page->setPlainText(lines.join('\n'));
        page->setGeometry(200, 150, 500, 600);
        page->show();
        QTest::qWaitForWindowExposed(page.get());
        QTest::qWait(150);
    }
    void TearDown() override {
        CaptureController::shared().close();
        ScreenGrab::setRefusalForTesting(std::nullopt);
        terminal.kill();
        terminal.waitForFinished();
        page.reset();
        SurfaceFixture::TearDown();
    }

    static CaptureController& controller() { return CaptureController::shared(); }

    void enterLongOverThePage() {
        test::movePointer(450, 400);
        controller().begin();
        ASSERT_TRUE(test::waitUntil([] { return controller().isUp(); }));
        CaptureSurface& surface = *controller().surface();
        surface.setSelection(ScreenSpace::fromQt(QRectF(220, 200, 400, 400)));
        SurfaceControl::keyDown(surface, Qt::Key_L);
        ASSERT_EQ(surface.state().mode, CaptureState::Mode::long_);
    }

    void wheelDown(int clicks) { wheel(QPoint(450, 400), "5", clicks); }

    static void wheel(QPoint at, const char* button, int clicks) {
        test::movePointer(at.x(), at.y());
        for (int i = 0; i < clicks; ++i) {
            QProcess::execute("xdotool", {"click", button});
            QTest::qWait(350);
        }
    }

    // An xterm of another process beside the page, showing the last of 400 lines alike but for
    // their numbers; true once `area` (Qt points) shows its text and has stopped changing.
    bool openTerminal(const QRect& area) {
        terminal.start("xterm", {"-geometry", "90x50+900+100", "-bg", "white", "-fg", "black", "-sl",
                                 "2000", "-e", "sh", "-c",
                                 "for i in $(seq 1 400); do echo line $i of the terminal; done; "
                                 "sleep 120"});
        if (!terminal.waitForStarted())
            return false;
        const QRectF rect = ScreenSpace::fromQt(QRectF(area));
        std::optional<QImage> last;
        return test::waitUntil([&] {
            const ScreenGrab::Answer answer = ScreenGrab::areaImage(rect, screen, true);
            const auto* picture = std::get_if<QImage>(&answer);
            const bool settled = picture && last && *picture == *last && hasText(*picture);
            last = picture ? std::optional<QImage>(*picture) : std::nullopt;
            if (!settled)
                QTest::qWait(100);
            return settled;
        }, 10000);
    }

    static bool hasText(const QImage& picture) {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 64)
                    return true;
        return false;
    }

    // Pixels of the Done bar, as the screen shows it, that differ from the overlay's own
    // drawing of the capsule now. The bar paints over the overlay's toolbar, so a bar left
    // with an old picture hides the status and the note from the user.
    static int staleBarPixels(CaptureSurface& surface) {
        LongBarPanel* bar = controller().doneBar();
        if (!bar)
            return -1;
        QTest::qWait(100);
        const QRect onScreen = bar->geometry();
        const ScreenGrab::Answer answer =
            ScreenGrab::areaImage(ScreenSpace::fromQt(QRectF(onScreen)), surface.captureScreen(), false);
        const auto* seen = std::get_if<QImage>(&answer);
        if (!seen)
            return -1;
        const QRect inSurface(surface.mapFromGlobal(onScreen.topLeft()), onScreen.size());
        const QImage drawn = surface.grab(inSurface).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage shown = seen->convertToFormat(QImage::Format_RGB32);
        if (drawn.size() != shown.size())
            return -1;
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = drawn.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                        std::abs(qBlue(a) - qBlue(b)) > 24)
                    ++differing;
            }
        return differing;
    }

    std::unique_ptr<QPlainTextEdit> page;
    QProcess terminal;
    QStringList accepted;
};

TEST_F(LongCaptureTest, scrolling_under_the_overlay_grows_a_taller_picture_and_return_ends_it) {
    const LogSince log;
    enterLongOverThePage();
    EXPECT_TRUE(controller().doneBar());
    EXPECT_TRUE(log.lines().contains("Capture long: growing 400×400 pt"));
    // Half a second on, how the bar settled: on top, where it was placed.
    ASSERT_TRUE(test::waitUntil([&] { return !log.lines().filter("Capture long: at the pill").isEmpty(); }, 2000));
    const QRect bar = controller().doneBar()->frameGeometry();
    EXPECT_EQ(log.lines().filter(QStringLiteral("Capture long: Done window settled — visible true, uncovered, frame %1,%2 %3×%4, ")
                                     .arg(bar.x()).arg(bar.y()).arg(bar.width()).arg(bar.height())).size(), 1)
        << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(log.lines().filter(QStringLiteral("our panel is %1, content ").arg(controller().doneBar()->winId())).size(), 1);
    EXPECT_EQ(log.lines().filter(QRegularExpression(" at layer 103, our panel is \\d+, content \\d+×\\d+, hit a view$")).size(), 1)
        << log.lines().filter("at the pill").join(u'\n').toStdString();
    QTest::qWait(400);
    wheelDown(4);
    QTest::qWait(400);
    const int frames = controller().surface()->stitcher().frameCount();
    EXPECT_GE(frames, 2);
    QProcess::execute("xdotool", {"key", "Return"});
    ASSERT_TRUE(test::waitUntil([] { return !controller().isUp(); }));
    ASSERT_EQ(accepted.size(), 1);
    const QImage picture(accepted[0]);
    EXPECT_EQ(picture.width(), 400);
    EXPECT_GT(picture.height(), 400);
    EXPECT_EQ(LastCapture::stored()->kind, LastCapture::Kind::long_);
    EXPECT_FALSE(controller().doneBar());
    EXPECT_TRUE(log.lines().filter(QRegularExpression("Capture long: Done with \\d+ frame\\(s\\) → picture")).size() == 1);
}

// The status and the note change while the pointer is away from the bar, at every frame.
TEST_F(LongCaptureTest, the_bar_on_screen_shows_the_stitched_height_and_the_note_as_they_come) {
    enterLongOverThePage();
    CaptureSurface& surface = *controller().surface();
    QTest::qWait(400);
    wheelDown(3);
    QTest::qWait(400);
    ASSERT_GE(surface.stitcher().frameCount(), 2);
    const QString height = QStringLiteral("%1 pt").arg(surface.stitcher().height());
    EXPECT_EQ(CaptureBar::layout(surface).middleText, height);
    EXPECT_EQ(staleBarPixels(surface), 0) << "the bar does not show " << height.toStdString();

    // A note in the line: a grab that fails stops the capture's growth and says why.
    ScreenGrab::setRefusalForTesting(ScreenGrabError::failed("The X server went away."));
    QTest::qWait(700);
    EXPECT_EQ(CaptureBar::layout(surface).lineText, "The X server went away.");
    // Sampling has stopped for good: the test may read the screen again.
    ScreenGrab::setRefusalForTesting(std::nullopt);
    EXPECT_EQ(staleBarPixels(surface), 0) << "the bar does not show the note";
}

// A page that jumps further between two samples than the area is tall leaves nothing to match:
// the bar says so, with the status it had, until a frame is kept again. The page's lines differ
// in length, as a page of prose does: lines alike but for their digits would match at a wrong
// shift, as they would for anyone comparing the two pictures.
TEST_F(LongCaptureTest, a_scroll_too_fast_to_follow_is_said_on_the_bar_until_a_frame_is_kept_again) {
    QStringList prose;
    QRandomGenerator lengths(11);
    for (int i = 1; i <= 300; ++i)
        prose << QStringLiteral("%1 %2").arg(i).arg(QString(lengths.bounded(5, 50), QLatin1Char('w')));
    page->setPlainText(prose.join('\n'));
    QTest::qWait(150);
    enterLongOverThePage();
    CaptureSurface& surface = *controller().surface();
    QTest::qWait(400);
    ASSERT_EQ(surface.stitcher().frameCount(), 1);
    QScrollBar& scroll = *page->verticalScrollBar();
    const int first = scroll.value();
    ASSERT_GE(scroll.maximum() - first, 100) << "the page has too few lines to fling";

    scroll.setValue(first + 100); // about 1,700 px, over four times the area's height
    ASSERT_TRUE(test::waitUntil(
        [&] { return CaptureBar::layout(surface).lineText == LongStitcher::tooFast; }, 3000));
    EXPECT_EQ(surface.stitcher().frameCount(), 1);
    EXPECT_EQ(staleBarPixels(surface), 0) << "the bar does not show the note";

    scroll.setValue(first + 5); // a few lines on from the frame kept last
    ASSERT_TRUE(test::waitUntil([&] { return surface.stitcher().frameCount() == 2; }, 3000));
    QTest::qWait(LongCapture::samplingMs);
    EXPECT_NE(CaptureBar::layout(surface).lineText, LongStitcher::tooFast);
    EXPECT_EQ(CaptureBar::layout(surface).middleText,
              QStringLiteral("%1 pt").arg(surface.stitcher().height()));
    EXPECT_EQ(staleBarPixels(surface), 0) << "the bar still shows the note";
}

// The terminal is another X client: it redraws only on what the X server tells it, and the
// wheel reaches it only through the X server, never through this program.
TEST_F(LongCaptureTest, scrolling_a_terminal_under_the_overlay_grows_a_taller_picture) {
    const QRect area(902, 160, 400, 400);
    ASSERT_TRUE(openTerminal(area));
    test::movePointer(area.center().x(), area.center().y());
    controller().begin();
    ASSERT_TRUE(test::waitUntil([] { return controller().isUp(); }));
    CaptureSurface& surface = *controller().surface();
    surface.setSelection(ScreenSpace::fromQt(QRectF(area)));
    SurfaceControl::keyDown(surface, Qt::Key_L);
    ASSERT_EQ(surface.state().mode, CaptureState::Mode::long_);
    QTest::qWait(400);
    wheel(area.center(), "4", 4);
    QTest::qWait(400);
    EXPECT_GE(surface.stitcher().frameCount(), 2);
    QProcess::execute("xdotool", {"key", "Return"});
    ASSERT_TRUE(test::waitUntil([] { return !controller().isUp(); }));
    ASSERT_EQ(accepted.size(), 1);
    const QImage picture(accepted[0]);
    EXPECT_EQ(picture.width(), area.width());
    EXPECT_GT(picture.height(), area.height());
}

TEST_F(LongCaptureTest, done_before_any_scroll_is_an_ordinary_capture) {
    const LogSince log;
    enterLongOverThePage();
    QTest::qWait(700);
    LongCapture::finish(*controller().surface());
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_EQ(QImage(accepted[0]).size(), QSize(400, 400));
    EXPECT_TRUE(log.lines().contains("Capture long: Done with 1 frame(s) → ordinary"));
    EXPECT_EQ(LastCapture::stored()->kind, LastCapture::Kind::area);
}

TEST_F(LongCaptureTest, a_failing_grab_stops_sampling_with_its_note_and_done_still_works) {
    enterLongOverThePage();
    QTest::qWait(700);
    ScreenGrab::setRefusalForTesting(ScreenGrabError::failed("The X server went away."));
    QTest::qWait(700);
    CaptureSurface& surface = *controller().surface();
    EXPECT_EQ(surface.state().longNote, "The X server went away.");
    EXPECT_FALSE(surface.sampling().isActive());
    EXPECT_EQ(CaptureBar::layout(surface).lineText, "The X server went away.");
    LongCapture::finish(surface);
    EXPECT_EQ(accepted.size(), 1);
}

} // namespace
} // namespace quillane
