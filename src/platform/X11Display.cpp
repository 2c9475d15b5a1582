/*
 * Tries the display with a connection of its own, apart from the one Qt uses.
 */
#include "platform/X11Display.h"

#include <QtGlobal>
#include <xcb/xcb.h>

namespace quillane {

bool X11Display::isReachable() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // xcb_connect returns an object even when it fails, so the error has to be asked for and the
    // object released either way.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

} // namespace quillane
