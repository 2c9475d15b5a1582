/*
 * Asks WindowStates about real windows on an X display: which one is active, and whether a point
 * lies on the top panel. TopPanel draws a dock with a tray icon over its own xcb connection, and
 * X11Peer supplies an ordinary window. The window manager works on its own time, so the panel test
 * polls until the dock is in place before it checks anything else.
 */
#include "platform/WindowStates.h"
#include "support/X11Peer.h"

#include <QThread>
#include <gtest/gtest.h>

namespace quillane {
namespace {

using test::waitUntil;

// A desktop panel across the top of the screen with one tray icon embedded in it, made on a
// connection of its own as another program would.
class TopPanel {
public:
    // The type and the hints are set before the panel is mapped, since a window manager reads them
    // when it takes the window over. The icon is mapped first but shows only once its parent does.
    TopPanel() : connection_(xcb_connect(nullptr, nullptr)) {
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        panel_ = makeWindow(screen_->root, 0, 0, screen_->width_in_pixels, 30, screen_->white_pixel);
        setAtoms(panel_, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DOCK");
        // Placed where it asks to be: the top left corner.
        uint32_t hints[18] = {1 | 4}; // USPosition | PPosition, at 0,0
        // The property is 18 words long, of which only the flags in the first are set, to 5.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, panel_, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
        // A child of the panel, placed in its coordinates: it covers x 100 to 123 and y 3 to 26.
        icon_ = makeWindow(panel_, 100, 3, 24, 24, screen_->black_pixel);
        const uint32_t info[] = {0, 1}; // version 0, mapped
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, icon_, atom("_XEMBED_INFO"),
                            atom("_XEMBED_INFO"), 32, 2, info);
        xcb_map_window(connection_, icon_);
        xcb_map_window(connection_, panel_);
        // xcb queues requests; without the flush the windows might not reach the server while the
        // test waits for them.
        xcb_flush(connection_);
    }
    ~TopPanel() {
        // Destroying the panel takes the icon with it, as its child.
        xcb_destroy_window(connection_, panel_);
        xcb_flush(connection_);
        xcb_disconnect(connection_);
    }

    // The panel's frame where the window manager put it.
    QRect frame() { return frameOf(panel_); }

    // Geometry gives a position relative to the parent, which may be a frame the window manager
    // added, so the origin is translated to the root. If either reply is missing the rectangle
    // stays empty.
    QRect frameOf(uint32_t window) {
        auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        auto* origin = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, screen_->root, 0, 0), nullptr);
        QRect rect;
        if (geometry && origin)
            rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        // Replies are allocated by xcb and freed by the caller; freeing a null one does nothing.
        std::free(geometry);
        std::free(origin);
        return rect;
    }

private:
    uint32_t makeWindow(uint32_t parent, int16_t x, int16_t y, uint16_t width, uint16_t height,
                        uint32_t pixel) {
        const uint32_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, parent, x, y, width, height, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_BACK_PIXEL,
                          &pixel);
        return window;
    }

    void setAtoms(uint32_t window, const char* property, const char* value) {
        const xcb_atom_t atomValue = atom(value);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom(property),
                            XCB_ATOM_ATOM, 32, 1, &atomValue);
    }

    // Waits for the server's reply. The 0 asks for the atom to be created if it doesn't exist yet;
    // a failed request gives XCB_ATOM_NONE.
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
    uint32_t panel_ = 0;
    uint32_t icon_ = 0;
};

class WindowStatesTest : public ::testing::Test {
protected:
    void SetUp() override { test::requireDisplay(); }
    // Being a member, it is made before SetUp() and outlives the panels and peers local to a test
    // body.
    test::X11Lock lock;
};

TEST_F(WindowStatesTest, TheActiveWindowIsTheOneTheWindowManagerNames) {
    test::X11Peer peer;
    ASSERT_TRUE(peer.openWindow("editor", "Editor"));
    EXPECT_EQ(WindowStates::activeWindow(), std::optional<quint32>(peer.window()));
    EXPECT_FALSE(WindowStates::activeFullScreenFrame()) << "an ordinary window";
}

TEST_F(WindowStatesTest, TheTopPanelCountsButNotItsTrayIconsNorWindowsOverIt) {
    TopPanel panel;
    QRect frame;
    // Each try stores the frame anew, so the checks below use the one that passed. The point
    // 300,10 lies within the panel's 30 pixels of height and well clear of the icon.
    ASSERT_TRUE(waitUntil([&] {
        frame = panel.frame();
        return frame.topLeft() == QPoint(0, 0) &&
               WindowStates::isTopPanelAt(frame.topLeft() + QPoint(300, 10));
    })) << "the dock never showed as the top panel";
    // 110,10 falls inside the icon, which is a window of its own on top of the panel.
    EXPECT_FALSE(WindowStates::isTopPanelAt(frame.topLeft() + QPoint(110, 10))) << "a tray icon";
    EXPECT_FALSE(WindowStates::isTopPanelAt(QPoint(frame.left() + 300, frame.bottom() + 300)))
        << "the bare desktop";

    test::X11Peer peer;
    ASSERT_TRUE(peer.openWindow("editor", "Editor"));
    // Window ids are valid across connections, so the panel's connection can measure the peer's
    // window.
    EXPECT_FALSE(WindowStates::isTopPanelAt(panel.frameOf(peer.window()).center()))
        << "an ordinary window";
}

} // namespace
} // namespace quillane
