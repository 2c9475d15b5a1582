/*
 * Asks the X server who owns the selection `_NET_WM_CM_S<n>`, which a compositing manager holds
 * for screen n while it runs. An owner means true; no owner, or a failed request, means false.
 */
#include "platform/Compositor.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace quillane {

namespace {

xcb_connection_t* connection(int* screenNumber) {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11)
        return nullptr;
    // The default screen of the connection Qt opened, as named in DISPLAY (":0.1" → 1).
    const QByteArray display = qgetenv("DISPLAY");
    const int dot = display.lastIndexOf('.');
    // A dot counts only after the last colon, since a host name may hold dots too: "host.lan:0"
    // has its dot at 4 and its colon at 8, so the screen is 0.
    const int colon = display.lastIndexOf(':');
    *screenNumber = dot > colon ? std::atoi(display.constData() + dot + 1) : 0;
    return x11->connection();
}

} // namespace

bool Compositor::isRunning() {
    int screenNumber = 0;
    xcb_connection_t* xcb = connection(&screenNumber);
    if (!xcb)
        return true; // not X11: the platform composites on its own
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber);
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(xcb, xcb_intern_atom(xcb, 0, uint16_t(name.size()), name.constData()),
                              nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(xcb, xcb_get_selection_owner(xcb, atom->atom), nullptr);
    const bool running = owner && owner->owner != XCB_NONE;
    // xcb hands its replies over to the caller to free; `free` accepts the null of a failed owner
    // request.
    std::free(owner);
    std::free(atom);
    return running;
}

} // namespace quillane
