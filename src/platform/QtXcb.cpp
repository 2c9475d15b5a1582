#include "platform/QtXcb.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

namespace quillane {

xcb_connection_t* QtXcb::connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return connection && !xcb_connection_has_error(connection) ? connection : nullptr;
}

} // namespace quillane
