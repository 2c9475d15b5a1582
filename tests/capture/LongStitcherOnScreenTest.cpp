/*
 * Runs the stitcher on real screen grabs: an xterm prints numbered lines, the wheel scrolls back
 * through them, and each grab is appended to the one before. Every step must be an upward move,
 * and the final height must equal the first frame plus all the moves.
 */
#include "capture/LongStitcher.h"
#include "platform/ScreenGrab.h"
#include "platform/ScreenSpace.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace quillane {
namespace {

// Frames grabbed off the screen from an xterm scrolled by the wheel, as a long capture sees
// them.
TEST(LongStitcherOnScreen, frames_of_a_scrolled_terminal_join) {
    test::requireDisplay();
    test::X11Lock lock;
    QProcess xterm;
    xterm.start("xterm", {"-geometry", "90x40+100+100", "-bg", "white", "-fg", "black", "-sl", "2000",
                          "-e", "bash -c 'for i in $(seq 1 400); do echo line $i of a long page, words $((i*7919 % 1000)); done; sleep 60'"});
    ASSERT_TRUE(xterm.waitForStarted());
    QTest::qWait(1500);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRectF area = ScreenSpace::fromQt(QRectF(110, 140, 300, 400));
    test::movePointer(300, 300);
    const auto grab = [&] {
        const ScreenGrab::Answer answer = ScreenGrab::areaImage(area, screen, true);
        // std::get throws if the grab answered with anything but a picture, which ends the test
        // there.
        return std::get<QImage>(answer);
    };
    LongStitcher stitcher;
    stitcher.start(grab());
    int moved = 0;
    for (int i = 0; i < 4; ++i) {
        // Button 4 is the wheel turned up. The terminal starts at its last lines, so only older
        // ones can be scrolled into view.
        QProcess::execute("xdotool", {"click", "4"});
        QTest::qWait(300);
        const LongStitcher::Step step = stitcher.append(grab());
        const auto* advanced = std::get_if<LongStitcher::Advanced>(&step);
        ASSERT_TRUE(advanced) << "frame " << i;
        EXPECT_LT(advanced->pixels, 0);
        moved += advanced->pixels;
    }
    EXPECT_EQ(stitcher.frameCount(), 5);
    // moved is negative, so subtracting it adds: four moves of -65 would give 400 + 260 = 660.
    EXPECT_EQ(stitcher.height(), 400 - moved);
    xterm.kill();
    xterm.waitForFinished();
}

} // namespace
} // namespace quillane
