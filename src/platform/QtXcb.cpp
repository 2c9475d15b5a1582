/*
 * Borrows the xcb connection that Qt already holds and asks it for atoms and the root window,
 * turning a missing answer into null or zero for the caller to test.
 */
#include "platform/QtXcb.h"

#include <QGuiApplication>
#include <cstring>
#include <xcb/xcb.h>

namespace quillane {

xcb_connection_t* QtXcb::connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return connection && !xcb_connection_has_error(connection) ? connection : nullptr;
}

uint32_t QtXcb::atom(xcb_connection_t* connection, const char* name) {
    // The 0 asks the server to create a missing atom; this waits for the reply, and an error
    // leaves it null.
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
}

uint32_t QtXcb::rootWindow(xcb_connection_t* connection) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : uint32_t(XCB_WINDOW_NONE);
}

} // namespace quillane
