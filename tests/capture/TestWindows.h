/*
 * Opens real X11 windows over an xcb connection of its own, so the server treats them as another
 * client's. The connection is made on construction and must be checked with isConnected before
 * open or minimise, which reach the root window through screen_. Opening, raising, minimising and
 * closing send their requests without waiting for the window manager to act, so a caller polls
 * isMapped before relying on a window being shown or iconified.
 */
#pragma once

#include "support/X11Peer.h"

#include <QByteArray>
#include <QRect>
#include <cstdlib>
#include <xcb/xcb.h>

namespace quillane::test {

// Windows of another X client, drawn in one colour, for the capture to list, pick and grab.
// They carry a WM_CLASS and no _NET_WM_PID, and are undecorated so their frame is their size.
struct TestWindowOptions {
    bool above = false;
    double opacity = 1;
    // Null leaves the window type property unset; otherwise this is the name of the type's atom.
    const char* type = nullptr;
};

class TestWindows {
public:
    using Options = TestWindowOptions;

    // xcb_connect returns an object even when it fails, so the error has to be asked for; screen_
    // then stays null, and the destructor still has a connection to release.
    TestWindows() : connection_(xcb_connect(nullptr, nullptr)) {
        if (!xcb_connection_has_error(connection_))
            screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~TestWindows() { xcb_disconnect(connection_); }

    bool isConnected() const { return screen_ != nullptr; }

    uint32_t open(const QRect& rect, uint32_t rgb, const QByteArray& name, Options options = {}) {
        const uint32_t window = xcb_generate_id(connection_);
        // The values must follow the order of the mask bits, background pixel before event mask.
        // The colour is used as a raw pixel value, which reads as 0xRRGGBB on the usual
        // true-colour visual.
        const uint32_t values[] = {rgb, XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root,
                          int16_t(rect.x()), int16_t(rect.y()), uint16_t(rect.width()),
                          uint16_t(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen_->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        // Instance and class are both the given name, each ended by a zero byte that counts in the
        // size: "Big" makes 8 bytes.
        const QByteArray wmClass = name + '\0' + name + '\0';
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, uint32_t(wmClass.size()), wmClass.constData());
        const uint32_t motif[] = {2, 0, 0, 0, 0}; // decorations: none
        const xcb_atom_t motifAtom = atom("_MOTIF_WM_HINTS");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, motifAtom, motifAtom, 32,
                            5, motif);
        // Placed where asked, not where the window manager would put it.
        uint32_t hints[18] = {};
        hints[0] = 1 | 2; // USPosition | USSize
        hints[1] = uint32_t(rect.x());
        hints[2] = uint32_t(rect.y());
        hints[3] = uint32_t(rect.width());
        hints[4] = uint32_t(rect.height());
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
        if (options.above) {
            // Writing the state as a property works here because the window is not mapped yet; the
            // window manager reads it when it takes the window on. Once mapped, a change would
            // have to be requested by a message to the root window.
            const xcb_atom_t above = atom("_NET_WM_STATE_ABOVE");
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STATE"),
                                XCB_ATOM_ATOM, 32, 1, &above);
        }
        if (options.type) {
            const xcb_atom_t type = atom(options.type);
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window,
                                atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
        }
        if (options.opacity < 1) {
            // The fraction is scaled to the full 32-bit range: 0.5 becomes 2147483647 and 0
            // becomes 0.
            const uint32_t value = uint32_t(options.opacity * 0xFFFFFFFFu);
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window,
                                atom("_NET_WM_WINDOW_OPACITY"), XCB_ATOM_CARDINAL, 32, 1, &value);
        }
        // Mapping comes last so that the window manager finds all the properties in place when it
        // first sees the window.
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
        return window;
    }

    // Asks the window manager to iconify the window.
    void minimise(uint32_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_CHANGE_STATE");
        message.data.data32[0] = 3; // IconicState
        // The message goes to the root with the substructure masks because the window manager
        // listens there; the window's own client would not act on it.
        xcb_send_event(connection_, 0, screen_->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

    void raise(uint32_t window) {
        const uint32_t mode = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
        xcb_flush(connection_);
    }

    void close(uint32_t window) {
        xcb_destroy_window(connection_, window);
        xcb_flush(connection_);
    }

    bool isMapped(uint32_t window) {
        auto* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        // A window that no longer exists gives no reply and counts as not mapped. Viewable also
        // requires the parents to be mapped, so a window whose frame was hidden by the window
        // manager is reported as unmapped too.
        const bool mapped = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return mapped;
    }

    xcb_atom_t atom(const char* name) {
        // The 0 has the server create the atom if nobody has used the name yet. Each call waits
        // for an answer from the server.
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return value;
    }

private:
    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
};

} // namespace quillane::test
