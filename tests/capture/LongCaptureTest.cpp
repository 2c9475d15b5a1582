#include "SurfaceFixture.h"

#include "capture/CaptureBar.h"
#include "capture/CaptureController.h"
#include "capture/LongCapture.h"
#include "capture/SurfaceControl.h"
#include "platform/GlobalKeys.h"
#include "platform/ScreenGrab.h"
#include "platform/ScreenSpace.h"
#include "support/LogLines.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

namespace quillane {
namespace {

using test::LogSince;

std::shared_ptr<void> holdKey(qint64 keysym, quint32 id, std::function<void()> action, int* status) {
    GlobalKeys& keys = GlobalKeys::shared();
    const GlobalKeys::Grab grab = keys.grab(quint32(keysym), 0, id);
    if (status)
        *status = grab.status;
    if (grab.status != GlobalKeys::ok)
        return nullptr;
    auto connection = std::make_shared<QMetaObject::Connection>(
        QObject::connect(&keys, &GlobalKeys::pressed, [id, action](quint32 pressed) {
            if (pressed == id)
                QTimer::singleShot(0, action);
        }));
    return std::shared_ptr<void>(new int(0), [connection, token = grab.token](int* p) {
        QObject::disconnect(*connection);
        GlobalKeys::shared().release(token);
        delete p;
    });
}

// A long capture over a page of text the test scrolls with the wheel, under the overlay.
class LongCaptureTest : public test::SurfaceFixture {
protected:
    void SetUp() override {
        test::requireDisplay();
        test::X11Lock lock;
        SurfaceFixture::SetUp();
        CaptureServices& services = CaptureController::services();
        services = {};
        services.holdKey = holdKey;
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

    void wheelDown(int clicks) {
        test::movePointer(450, 400);
        for (int i = 0; i < clicks; ++i) {
            QProcess::execute("xdotool", {"click", "5"});
            QTest::qWait(350);
        }
    }

    std::unique_ptr<QPlainTextEdit> page;
    QStringList accepted;
};

TEST_F(LongCaptureTest, scrolling_under_the_overlay_grows_a_taller_picture_and_return_ends_it) {
    const LogSince log;
    enterLongOverThePage();
    EXPECT_TRUE(controller().doneBar());
    EXPECT_TRUE(log.lines().contains("Capture long: growing 400×400 pt"));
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
