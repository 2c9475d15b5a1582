/*
 * Checks when a screen counts as held by a full-screen window: first the plain rectangle rule,
 * then the answer for a real window on an X11 display. The fixture opens another client's window
 * and asks the window manager to change its state with a client message, then reads the window's
 * state property until the change shows. The tests poll FullScreen::isActive() after each change,
 * because window manager and clients run independently of the test.
 */
#include "app/FullScreen.h"
#include "support/X11Peer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace quillane {
namespace {

using test::waitUntil;

TEST(FullScreenRule, TheFullScreenWindowMustLieOnTheScreen) {
    const QRect left(0, 0, 1920, 1080);
    // Starts at x 1920, one past the last column of the left screen (1919), so the two touch
    // without sharing a pixel.
    const QRect right(1920, 0, 1280, 800);
    EXPECT_TRUE(FullScreen::covers(left, left));
    EXPECT_FALSE(FullScreen::covers(left, right));
    EXPECT_TRUE(FullScreen::covers(right, right));
    EXPECT_FALSE(FullScreen::covers(std::nullopt, left));
}

// Another program's window, put in and out of the full-screen state the way a program asks
// the window manager for it.
class FullScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::requireDisplay();
        ASSERT_TRUE(peer.isConnected());
        ASSERT_TRUE(peer.openWindow("player", "Player")) << "the window manager did not activate it";
        screen = QGuiApplication::primaryScreen();
    }

    // Asks again every quarter second until the window manager has done it: openbox now and
    // then drops a request that comes right after the window was activated.
    void askFullScreen(bool on) {
        // With 250 ms for each inner wait, about twenty requests fit into the 5000 ms. Repeating
        // one does no harm, since it names the wanted state and does not toggle. A failure here
        // returns from this helper only, not from the calling test.
        ASSERT_TRUE(waitUntil(
            [&] {
                sendStateRequest(on);
                return waitUntil([&] { return isFullScreen() == on; }, 250);
            },
            5000))
            << "the window manager never changed the window's state";
    }

    bool isFullScreen() {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        // Atoms belong to the X server, not to a connection, so those the peer looked up are valid
        // on this one too.
        const xcb_atom_t fullScreen = peer.atom("_NET_WM_STATE_FULLSCREEN");
        auto* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, peer.window(), peer.atom("_NET_WM_STATE"),
                             XCB_ATOM_ATOM, 0, 64),
            nullptr);
        bool found = false;
        // The reply is null when the request failed, and its format is 0 when the window has no
        // such property; both count as not full-screen.
        if (reply && reply->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            // The length is given in bytes and an atom takes four: a length of 8 means two states
            // are set.
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
                found = found || atoms[i] == fullScreen;
        }
        std::free(reply);
        xcb_disconnect(connection);
        return found;
    }

    // Follows the window manager convention for state changes: the message names the peer's window
    // but goes to the root window, with the event masks that make it reach the window manager.
    void sendStateRequest(bool on) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = peer.window();
        message.type = peer.atom("_NET_WM_STATE");
        // 1 adds the state and 0 removes it.
        message.data.data32[0] = on ? 1 : 0;
        message.data.data32[1] = peer.atom("_NET_WM_STATE_FULLSCREEN");
        // Marks the request as coming from an ordinary application. data32[2] stays zero because
        // no second state is changed.
        message.data.data32[3] = 1;
        xcb_send_event(connection, 0, root->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        // xcb only queues the event, and disconnecting does not send what is still queued.
        xcb_flush(connection);
        xcb_disconnect(connection);
    }

    // Declared before the peer, so it is taken before the peer connects and released after the
    // peer is gone.
    test::X11Lock lock;
    test::X11Peer peer;
    QScreen* screen = nullptr;
};

TEST_F(FullScreenTest, AFullScreenWindowInFrontHoldsTheScreen) {
    EXPECT_FALSE(FullScreen::isActive(screen)) << "an ordinary window in front";
    askFullScreen(true);
    EXPECT_TRUE(waitUntil([&] { return FullScreen::isActive(screen); }));
    // QRect's topRight() is the last column inside the screen, so one more pixel to the right
    // starts the neighbour: 1919 becomes 1920 on a screen 1920 wide at x 0.
    EXPECT_FALSE(FullScreen::isActive(QRect(screen->geometry().topRight() + QPoint(1, 0),
                                            QSize(1280, 800))))
        << "a screen beside it is free";
    askFullScreen(false);
    EXPECT_TRUE(waitUntil([&] { return !FullScreen::isActive(screen); }));
}

TEST_F(FullScreenTest, AFullScreenWindowBehindTheActiveOneHoldsNothing) {
    askFullScreen(true);
    ASSERT_TRUE(waitUntil([&] { return FullScreen::isActive(screen); }));
    // The player is not asked to leave full screen, so the answer can change only because this
    // small window becomes the active one.
    QWidget front;
    front.setGeometry(100, 100, 300, 200);
    front.show();
    front.activateWindow();
    EXPECT_TRUE(waitUntil([&] { return !FullScreen::isActive(screen); }));
}

TEST_F(FullScreenTest, AClosedFullScreenWindowHoldsNothing) {
    askFullScreen(true);
    ASSERT_TRUE(waitUntil([&] { return FullScreen::isActive(screen); }));
    // Closed while still full-screen, so no state change announces that the screen is free again.
    peer.closeWindow();
    EXPECT_TRUE(waitUntil([&] { return !FullScreen::isActive(screen); }));
}

} // namespace
} // namespace quillane
