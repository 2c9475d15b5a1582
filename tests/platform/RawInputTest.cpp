/*
 * Checks the button, motion and key signals of RawInput, and its answers about pointer and focus,
 * against input made on a real X server. The fixture registers the two watched keys on the shared
 * instance, so what one test sets there is still set for the next in the same process. The signal
 * tests attach a QSignalSpy first, then cause input through xdotool or movePointer, and wait for
 * the signals to arrive.
 */
#include "platform/GlobalKeys.h"
#include "platform/RawInput.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace quillane;
using quillane::test::waitUntil;

namespace {

constexpr quint32 keysymEscape = 0xff1b;
constexpr quint32 keysymReturn = 0xff0d;

// False when the program cannot start, runs over 10 seconds, crashes or exits non-zero. True says
// only that xdotool is done, not that its events have been reported here.
bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

class RawInputOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "These tests drive the pointer and keys with xdotool; install it.";
        ASSERT_TRUE(raw.isConnected()) << "the X server lacks XInput 2.2";
        raw.watchKeys({keysymEscape, keysymReturn});
    }

    test::X11Lock lock;
    RawInput& raw = RawInput::shared();
};

} // namespace

TEST_F(RawInputOnX11, ReportsEveryButtonWhereverItGoes) {
    test::X11Peer peer;
    ASSERT_TRUE(peer.openWindow("editor", "PeerEditor"));
    QSignalSpy buttons(&raw, &RawInput::buttonPressed);
    ASSERT_TRUE(xdotool({"mousemove", "1500", "900", "click", "4", "click", "7", "click", "8",
                         "click", "9", "click", "1"}));
    ASSERT_TRUE(waitUntil([&] { return buttons.count() >= 5; }));
    QList<int> numbers;
    for (const QList<QVariant>& signal : buttons)
        numbers.append(signal.at(0).toInt());
    // Compares the whole list, so order counts, and so does a button reported twice by then.
    EXPECT_EQ(numbers, QList<int>({4, 7, 8, 9, 1}));
}

// Motion of a device is heard while watched, and not at all otherwise; a warp is no motion.
TEST_F(RawInputOnX11, ReportsPointerMotionOnlyWhileWatched) {
    // Relies on motion being watched already; the test turns it back on below.
    QSignalSpy moved(&raw, &RawInput::pointerMoved);
    ASSERT_TRUE(test::movePointer(400, 400));
    ASSERT_TRUE(waitUntil([&] { return moved.count() > 0; })) << "motion while watched";

    raw.watchMotion(false);
    // Lets motion still on its way arrive before the count is cleared.
    QTest::qWait(100);
    moved.clear();
    ASSERT_TRUE(test::movePointer(500, 500));
    // Absence cannot be waited for with a condition, so a fixed time must pass.
    QTest::qWait(300);
    EXPECT_EQ(moved.count(), 0) << "motion while not watched";

    raw.watchMotion(true);
    ASSERT_TRUE(xdotool({"mousemove", "600", "600"}));
    QTest::qWait(300);
    EXPECT_EQ(moved.count(), 0) << "a warp was taken for motion";
    ASSERT_TRUE(test::movePointer(700, 700));
    EXPECT_TRUE(waitUntil([&] { return moved.count() > 0; })) << "motion once watched again";
}

TEST_F(RawInputOnX11, ReportsOnlyWatchedKeysWithTheModifiersHeld) {
    test::X11Peer peer;
    ASSERT_TRUE(peer.openWindow("editor", "PeerEditor"));
    QSignalSpy keys(&raw, &RawInput::keyPressed);
    ASSERT_TRUE(xdotool({"key", "a", "Escape", "ctrl+Return", "shift+alt+Escape"}));
    ASSERT_TRUE(waitUntil([&] { return keys.count() >= 3; }));
    // Gives a wrong fourth signal time to show: the `a` or a modifier's own press would raise the
    // count above 3.
    QTest::qWait(100);
    ASSERT_EQ(keys.count(), 3) << "a key nobody watches is not reported";
    EXPECT_EQ(keys.at(0), QList<QVariant>({keysymEscape, 0}));
    EXPECT_EQ(keys.at(1), QList<QVariant>({keysymReturn, int(GlobalKeys::control)}));
    EXPECT_EQ(keys.at(2),
              QList<QVariant>({keysymEscape, int(GlobalKeys::shift | GlobalKeys::alt)}));
    EXPECT_EQ(raw.heldModifiers(), 0) << "every modifier was let go";
}

TEST_F(RawInputOnX11, TellsWhetherPointerAndFocusAreOnOwnWindows) {
    QWindow own;
    // Without a window manager to move it, the window covers x 100 to 299 and y 300 to 399, so the
    // pointer at 150,350 is inside.
    own.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    own.setGeometry(100, 300, 200, 100);
    own.show();
    ASSERT_TRUE(waitUntil([&] { return own.isExposed(); }));

    ASSERT_TRUE(xdotool({"mousemove", "150", "350"}));
    EXPECT_TRUE(raw.pointerInOwnWindow());
    ASSERT_TRUE(xdotool({"mousemove", "1500", "900"}));
    EXPECT_FALSE(raw.pointerInOwnWindow()) << "the bare desktop";

    test::X11Peer peer;
    ASSERT_TRUE(peer.openWindow("editor", "PeerEditor"));
    EXPECT_FALSE(raw.focusInOwnWindow());
    // Left to the window manager, unlike `own`, since activation is requested from it and may take
    // a while.
    QWindow focused;
    focused.setGeometry(600, 300, 200, 100);
    focused.show();
    focused.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return focused.isActive(); }));
    EXPECT_TRUE(raw.focusInOwnWindow());
}
