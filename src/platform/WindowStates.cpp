/*
 * Answers questions about the active window and the window under a point. Most requests are split
 * into asking, which returns a cookie, and taking the reply, which waits, so that independent
 * requests can share one round trip. Each cookie is redeemed even when its answer no longer
 * matters, since xcb would otherwise keep the reply queued. A lost window, a missing property and
 * an unknown atom all end as an empty value, which the public calls turn into none or false.
 */
#include "platform/WindowStates.h"

#include "platform/QtXcb.h"

#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace quillane {

namespace {

// Deduces the reply's type, so that callers can hand it to its owner without naming it.
template <typename T>
XcbReply<T> own(T* reply) {
    return XcbReply<T>(reply);
}

// Atoms never change while the server runs, so each is asked for once; one that does not
// exist yet is asked for again next time.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    // The table has no lock, which is one reason for the main thread rule. Atoms belong to one
    // server, so a changed connection empties it.
    static QHash<QByteArray, xcb_atom_t> known;
    static xcb_connection_t* knownFor = nullptr;
    if (knownFor != connection) {
        known.clear();
        knownFor = connection;
    }
    // Wraps the name without copying it, which is enough for a lookup. The insert below makes a
    // real copy, because the table outlives the call.
    const QByteArray key = QByteArray::fromRawData(name, qsizetype(std::strlen(name)));
    if (const auto found = known.constFind(key); found != known.cend())
        return found.value();
    // The 1 asks for the atom only if it already exists. A name no program has created cannot be
    // on any window, so None is a full answer.
    const auto reply = own(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(key.size()), name), nullptr));
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    if (atom != XCB_ATOM_NONE)
        known.insert(QByteArray(name), atom);
    return atom;
}

// Asks for up to 1024 units of 32 bits, which is 4096 bytes. For a None property the server
// returns an error, and the functions that take the reply see that as no reply.
xcb_get_property_cookie_t askProperty(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t type) {
    return xcb_get_property(connection, 0, window, property, type, 0, 1024);
}

// The 32-bit values of a property; empty when it is missing, of another format, or the
// window is gone.
QList<quint32> values(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    const auto reply = own(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    return QList<quint32>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

// The server also replies when the property is missing, with None as its type, so a reply alone
// proves nothing.
bool exists(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    const auto reply = own(xcb_get_property_reply(connection, cookie, nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
}

// Holds two requests on their way. A cookie gives its reply only once, so each pair goes to
// `takeFrame` exactly once.
struct FrameCookies {
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t origin;
};

FrameCookies askFrame(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root) {
    return {xcb_get_geometry(connection, window),
            xcb_translate_coordinates(connection, window, root, 0, 0)};
}

std::optional<QRect> takeFrame(xcb_connection_t* connection, const FrameCookies& cookies) {
    const auto geometry = own(xcb_get_geometry_reply(connection, cookies.geometry, nullptr));
    const auto origin =
        own(xcb_translate_coordinates_reply(connection, cookies.origin, nullptr));
    // Both replies have been fetched by now, so a failure of the first leaves nothing queued.
    if (!geometry || !origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

// The windows managed by the window manager, topmost first.
QList<quint32> stackTopFirst(xcb_connection_t* connection, xcb_window_t root) {
    QList<quint32> windows = values(
        connection,
        askProperty(connection, root, atom(connection, "_NET_CLIENT_LIST_STACKING"),
                    XCB_ATOM_WINDOW));
    // EWMH defines this list as bottom to top.
    std::reverse(windows.begin(), windows.end());
    return windows;
}

// The topmost viewable managed window whose frame holds the point.
std::optional<quint32> topWindowAt(xcb_connection_t* connection, xcb_window_t root,
                                   const QPoint& point) {
    const QList<quint32> windows = stackTopFirst(connection, root);
    QList<FrameCookies> frames;
    QList<xcb_get_window_attributes_cookie_t> attributes;
    // All requests go out before the first reply is awaited, so 30 windows cost about one round
    // trip instead of 90.
    for (quint32 window : windows) {
        frames.append(askFrame(connection, window, root));
        attributes.append(xcb_get_window_attributes(connection, window));
    }
    std::optional<quint32> found;
    // The three lists run in step. After a hit the loop goes on only to collect the remaining
    // replies, and `!found` keeps the topmost window.
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const std::optional<QRect> frame = takeFrame(connection, frames[i]);
        const auto state =
            own(xcb_get_window_attributes_reply(connection, attributes[i], nullptr));
        const bool viewable = state && state->map_state == XCB_MAP_STATE_VIEWABLE;
        if (!found && viewable && frame && frame->contains(point))
            found = windows[i];
    }
    return found;
}

// Whether the deepest window under the point inside `window` is, or lies in, an embedded icon.
bool onEmbeddedIcon(xcb_connection_t* connection, xcb_window_t window, const QPoint& point) {
    const xcb_atom_t xembed = atom(connection, "_XEMBED_INFO");
    const auto origin = own(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, QtXcb::rootWindow(connection), 0, 0),
        nullptr));
    if (!origin || xembed == XCB_ATOM_NONE)
        return false;
    xcb_window_t current = window;
    // Translating into `current` also tells which of its children holds the point, so each round
    // goes one level deeper, 16 at most. The coordinates stay relative to `window`: with its
    // corner at (0, 1040), the point (1500, 1060) is sent as (1500, 20) in each round. The
    // property is looked for on the descendants, not on `window` itself.
    for (int depth = 0; depth < 16; ++depth) {
        const auto inside = own(xcb_translate_coordinates_reply(
            connection,
            xcb_translate_coordinates(connection, window, current,
                                      int16_t(point.x() - origin->dst_x),
                                      int16_t(point.y() - origin->dst_y)),
            nullptr));
        if (!inside || inside->child == XCB_WINDOW_NONE)
            return false;
        current = inside->child;
        if (exists(connection, askProperty(connection, current, xembed, XCB_GET_PROPERTY_TYPE_ANY)))
            return true;
    }
    return false;
}

} // namespace

std::optional<quint32> WindowStates::activeWindow() {
    xcb_connection_t* x = QtXcb::connection();
    if (!x)
        return std::nullopt;
    const QList<quint32> active = values(
        x, askProperty(x, QtXcb::rootWindow(x), atom(x, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW));
    // A property that holds None says that no window is active, just as a missing one does.
    if (active.isEmpty() || active.first() == XCB_WINDOW_NONE)
        return std::nullopt;
    return active.first();
}

std::optional<QRect> WindowStates::activeFullScreenFrame() {
    xcb_connection_t* x = QtXcb::connection();
    const std::optional<quint32> window = activeWindow();
    if (!x || !window)
        return std::nullopt;
    const xcb_atom_t fullScreen = atom(x, "_NET_WM_STATE_FULLSCREEN");
    // The state and the frame are asked together: one wait for both.
    const auto stateCookie = askProperty(x, *window, atom(x, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    const FrameCookies frameCookies = askFrame(x, *window, QtXcb::rootWindow(x));
    const QList<quint32> states = values(x, stateCookie);
    const std::optional<QRect> frame = takeFrame(x, frameCookies);
    // The window may have closed since it was read as active; the frame is then missing.
    if (!frame || fullScreen == XCB_ATOM_NONE || !states.contains(fullScreen))
        return std::nullopt;
    return frame;
}

bool WindowStates::isTopPanelAt(const QPoint& point) {
    xcb_connection_t* x = QtXcb::connection();
    if (!x)
        return false;
    // Only the topmost window counts, so another managed window lying over a panel at this point
    // makes the answer false.
    const std::optional<quint32> window = topWindowAt(x, QtXcb::rootWindow(x), point);
    if (!window)
        return false;
    const QList<quint32> types =
        values(x, askProperty(x, *window, atom(x, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM));
    const xcb_atom_t dock = atom(x, "_NET_WM_WINDOW_TYPE_DOCK");
    // The icon search comes last because it takes several round trips, and it runs only for docks.
    return dock != XCB_ATOM_NONE && types.contains(dock) && !onEmbeddedIcon(x, *window, point);
}

} // namespace quillane
