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

    bool frontIs(uint32_t window) {
        return waitUntil([&] { return activeWindow.front() && activeWindow.front()->window == window; });
    }

    test::X11Lock lock;
    ActiveWindow& activeWindow = ActiveWindow::shared();
};

} // namespace

TEST_F(ActiveWindowOnX11, FollowsTheWindowManagerWithoutBeingAsked) {
    test::X11Peer peer;
    QSignalSpy changes(&activeWindow, &ActiveWindow::frontChanged);
    ASSERT_TRUE(peer.openWindow("editor", "PeerEditor"));

    // Only events reach it: refresh() is never called here.
    ASSERT_TRUE(frontIs(peer.window()));
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(activeWindow.front()->name, "PeerEditor");
    EXPECT_FALSE(activeWindow.front()->belongsToThisProcess());
    EXPECT_FALSE(activeWindow.front()->isDesktop);
    EXPECT_EQ(activeWindow.lastOtherName(), "PeerEditor");
}

TEST_F(ActiveWindowOnX11, OwnWindowInFrontKeepsTheLastOtherApplication) {
    test::X11Peer peer;
    ASSERT_TRUE(peer.openWindow("viewer", "PeerViewer"));
    ASSERT_TRUE(frontIs(peer.window()));

    QWindow own;
    own.resize(120, 60);
    own.show();
    own.requestActivate();
    ASSERT_TRUE(frontIs(uint32_t(own.winId())));
    EXPECT_TRUE(activeWindow.front()->belongsToThisProcess()) << "Qt sets _NET_WM_PID";
    EXPECT_EQ(activeWindow.lastOtherName(), "PeerViewer");
}
