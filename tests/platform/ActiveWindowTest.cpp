/*
 * Watches the active window of a real X display while a peer client and a Qt window of this
 * process take turns in front. The tests share one ActiveWindow and wait for it through frontIs(),
 * because the window manager answers in its own time. They check that events alone keep front()
 * current, and that lastOtherName() outlives both a switch to our own window and the closing of
 * the other one.
 */
#include "platform/ActiveWindow.h"
#include "support/X11Peer.h"

#include <QSignalSpy>
#include <QWindow>
#include <gtest/gtest.h>

using namespace quillane;
using quillane::test::waitUntil;

namespace {

class ActiveWindowOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
        ASSERT_TRUE(activeWindow.isConnected());
    }

    // Window id and name have to match in the same poll; no front at all counts as not there yet.
    bool frontIs(uint32_t window, const QString& name) {
        return waitUntil([&] {
            const auto& front = activeWindow.front();
            return front && front->window == window && front->name == name;
        });
    }

    // Declared before activeWindow, so it is constructed first and held until the fixture is
    // destroyed.
    test::X11Lock lock;
    ActiveWindow& activeWindow = ActiveWindow::shared();
};

} // namespace

TEST_F(ActiveWindowOnX11, FollowsTheWindowManagerWithoutBeingAsked) {
    test::X11Peer peer;
    // The spy has to exist before the window opens, or the change could pass uncounted.
    QSignalSpy changes(&activeWindow, &ActiveWindow::frontChanged);
    ASSERT_TRUE(peer.openWindow("editor", "PeerEditor"));

    // Only events reach it: refresh() is never called here.
    ASSERT_TRUE(frontIs(peer.window(), "PeerEditor"));
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(activeWindow.front()->name, "PeerEditor");
    EXPECT_FALSE(activeWindow.front()->belongsToThisProcess());
    EXPECT_FALSE(activeWindow.front()->isDesktop);
    EXPECT_EQ(activeWindow.lastOtherName(), "PeerEditor");
}

TEST_F(ActiveWindowOnX11, OwnWindowInFrontKeepsTheLastOtherApplication) {
    test::X11Peer peer;
    ASSERT_TRUE(peer.openWindow("viewer", "PeerViewer"));
    ASSERT_TRUE(frontIs(peer.window(), "PeerViewer"));

    QWindow own;
    own.resize(120, 60);
    own.show();
    own.requestActivate();
    ASSERT_TRUE(waitUntil([&] {
        return activeWindow.front() && activeWindow.front()->window == uint32_t(own.winId());
    }));
    EXPECT_TRUE(activeWindow.front()->belongsToThisProcess()) << "Qt sets _NET_WM_PID";
    EXPECT_EQ(activeWindow.lastOtherName(), "PeerViewer");
}

TEST_F(ActiveWindowOnX11, ClosedWindowIsNeverTheFront) {
    test::X11Peer peer;
    ASSERT_TRUE(peer.openWindow("brief", "PeerBrief"));
    const uint32_t closed = peer.window();
    ASSERT_TRUE(frontIs(closed, "PeerBrief"));
    peer.closeWindow();

    // Some window managers leave the closed window's id behind as the active window.
    const auto front = activeWindow.refresh();
    // No front at all is also right here, since nothing else needs to be open once the peer has
    // closed.
    EXPECT_TRUE(!front || front->window != closed);
    EXPECT_EQ(activeWindow.lastOtherName(), "PeerBrief");
}
