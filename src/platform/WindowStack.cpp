/*
 * Lists windows front first by joining two views of the X server: the root's children, which give
 * the stacking order, and the window manager's client list, which tells which of them are managed.
 * A window manager may put a client inside a frame, so each client is first mapped to the root's
 * child that holds it. The root's children are then walked from the top, and `Describer` reads
 * each chosen window or drops it. A window may vanish between two queries, so a missing reply is
 * treated as a missing value.
 */
#include "platform/WindowStack.h"

#include "platform/QtXcb.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace quillane {

namespace {

// Gathers the atoms once per listing, so that describing a window looks up no names. An entry can
// be XCB_ATOM_NONE when the server does not know the name.
struct Atoms {
    explicit Atoms(xcb_connection_t* c)
        : clientList(QtXcb::atom(c, "_NET_CLIENT_LIST_STACKING")),
          state(QtXcb::atom(c, "_NET_WM_STATE")), hidden(QtXcb::atom(c, "_NET_WM_STATE_HIDDEN")),
          above(QtXcb::atom(c, "_NET_WM_STATE_ABOVE")), type(QtXcb::atom(c, "_NET_WM_WINDOW_TYPE")),
          normal(QtXcb::atom(c, "_NET_WM_WINDOW_TYPE_NORMAL")),
          dialog(QtXcb::atom(c, "_NET_WM_WINDOW_TYPE_DIALOG")),
          desktop(QtXcb::atom(c, "_NET_WM_DESKTOP")),
          currentDesktop(QtXcb::atom(c, "_NET_CURRENT_DESKTOP")),
          opacity(QtXcb::atom(c, "_NET_WM_WINDOW_OPACITY")), pid(QtXcb::atom(c, "_NET_WM_PID")),
          extents(QtXcb::atom(c, "_NET_FRAME_EXTENTS")) {}
    xcb_atom_t clientList, state, hidden, above, type, normal, dialog, desktop, currentDesktop,
        opacity, pid, extents;
};

// Reads a property as 32-bit values. `longest` counts such values, not bytes, so 1 fetches a
// single number. A missing property, one of another type and a window that is gone all give an
// empty list, and callers cannot tell these apart.
QList<quint32> cardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                         xcb_atom_t type, quint32 longest = 4096) {
    // None is not a valid atom; the server would only answer with an error.
    if (property == XCB_ATOM_NONE)
        return {};
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, type, 0, longest), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    // The length is in bytes, so 16 bytes make 4 values. The list copies them because the reply is
    // freed on return.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return QList<quint32>(values, values + count);
}

// WM_CLASS holds two strings, each ended by a zero byte. Splitting xterm, zero, XTerm, zero gives
// "xterm", "XTerm" and an empty last part, and the second is taken when it is not empty.
QString applicationName(xcb_connection_t* c, xcb_window_t window) {
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
    if (!reply || reply->format != 8)
        return {};
    const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    const QList<QByteArray> parts = bytes.split('\0');
    if (parts.size() > 1 && !parts[1].isEmpty())
        return QString::fromLocal8Bit(parts[1]);
    return parts.isEmpty() ? QString() : QString::fromLocal8Bit(parts[0]);
}

// The server lists children from the bottom of the stack to the top. `parent` is written only when
// the query succeeds, so the caller has to give it a starting value.
QList<xcb_window_t> childrenBottomUp(xcb_connection_t* c, xcb_window_t window,
                                     xcb_window_t* parent = nullptr) {
    XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree)
        return {};
    if (parent)
        *parent = tree->parent;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return QList<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

// The root's child that holds the window: the window manager's frame, or the window itself.
xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
    xcb_window_t current = window;
    // For a client in a frame on the root, the first round moves up to the frame and the second
    // sees the root above it and returns the frame. A window that is gone leaves `parent` at None,
    // which ends the climb. The limit bounds the number of round trips.
    for (int depth = 0; depth < 16; ++depth) {
        xcb_window_t parent = XCB_WINDOW_NONE;
        childrenBottomUp(c, current, &parent);
        if (parent == root || parent == XCB_WINDOW_NONE)
            return current;
        current = parent;
    }
    return current;
}

// Viewable means that the window and all its ancestors are mapped, so a mapped client inside an
// unmapped frame does not count.
bool isViewable(xcb_connection_t* c, xcb_window_t window) {
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::optional<QRect> rectangleOf(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry)
        return std::nullopt;
    // GetGeometry gives a position relative to the parent, which may be a frame. Translating the
    // window's own corner gives its place on the root.
    XcbReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    if (!origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

// Holds a reference to the atoms, so it must not outlive them. Without a `currentDesktop` no
// window is dropped for its desktop.
struct Describer {
    xcb_connection_t* c;
    xcb_window_t root;
    const Atoms& atoms;
    std::optional<quint32> currentDesktop;

    // Properties are read from `window`; `topLevel`, the root's child that holds it, serves only
    // as a second place to look for the opacity. None means that the window is not to be listed.
    std::optional<WindowStack::Window> describe(xcb_window_t window, xcb_window_t topLevel) const {
        if (!isViewable(c, window))
            return std::nullopt;
        const QList<quint32> state = cardinals(c, window, atoms.state, XCB_ATOM_ATOM);
        if (atoms.hidden != XCB_ATOM_NONE && state.contains(atoms.hidden))
            return std::nullopt;
        const QList<quint32> desktop = cardinals(c, window, atoms.desktop, XCB_ATOM_CARDINAL, 1);
        // 0xFFFFFFFF marks a window shown on all desktops. A window that names no desktop is kept
        // as well.
        if (currentDesktop && !desktop.isEmpty() && desktop[0] != 0xFFFFFFFFu &&
            desktop[0] != *currentDesktop)
            return std::nullopt;
        const std::optional<QRect> rectangle = rectangleOf(c, root, window);
        if (!rectangle)
            return std::nullopt;
        WindowStack::Window entry;
        entry.id = window;
        entry.frame = *rectangle;
        const QList<quint32> extents = cardinals(c, window, atoms.extents, XCB_ATOM_CARDINAL, 4);
        // The property lists left, right, top, bottom, while `adjust` takes left, top, right,
        // bottom, hence the order of the indexes. A client of 800 by 600 at (100, 100) with
        // extents 2, 2, 30, 2 gets a frame of 804 by 632 at (98, 70). Without all four values the
        // client's own rectangle stands.
        if (extents.size() == 4)
            entry.frame.adjust(-int(extents[0]), -int(extents[2]), int(extents[1]),
                               int(extents[3]));
        entry.owner = applicationName(c, window);
        const QList<quint32> pid = cardinals(c, window, atoms.pid, XCB_ATOM_CARDINAL, 1);
        entry.pid = pid.isEmpty() ? 0 : qint64(pid[0]);
        const QList<quint32> types = cardinals(c, window, atoms.type, XCB_ATOM_ATOM);
        // Only the first type counts, because EWMH has programs list their types in order of
        // preference. A window without a type passes as ordinary.
        const bool ordinaryType = types.isEmpty() || types[0] == atoms.normal ||
                                  types[0] == atoms.dialog;
        entry.ordinary = ordinaryType && !(atoms.above != XCB_ATOM_NONE && state.contains(atoms.above));
        QList<quint32> opacity = cardinals(c, window, atoms.opacity, XCB_ATOM_CARDINAL, 1);
        // The opacity may be set on the frame instead of the client, so the frame is asked when
        // the client has none. A value of 0x7FFFFFFF gives about 0.5.
        if (opacity.isEmpty() && topLevel != window)
            opacity = cardinals(c, topLevel, atoms.opacity, XCB_ATOM_CARDINAL, 1);
        entry.alpha = opacity.isEmpty() ? 1.0 : double(opacity[0]) / double(0xFFFFFFFFu);
        return entry;
    }
};

} // namespace

QList<WindowStack::Window> WindowStack::frontToBack(const QList<quint32>& ownWindows) {
    xcb_connection_t* c = QtXcb::connection();
    if (!c)
        return {};
    const xcb_window_t root = QtXcb::rootWindow(c);
    const Atoms atoms(c);
    const QList<quint32> clients = cardinals(c, root, atoms.clientList, XCB_ATOM_WINDOW);
    // An empty client list is treated like a missing window manager: each child of the root may
    // then be listed.
    const bool managed = atoms.clientList != XCB_ATOM_NONE && !clients.isEmpty();
    const QList<quint32> current = cardinals(c, root, atoms.currentDesktop, XCB_ATOM_CARDINAL, 1);
    const Describer describer{c, root, atoms,
                              current.isEmpty() ? std::nullopt : std::optional(current[0])};

    QHash<xcb_window_t, xcb_window_t> clientOfTopLevel;
    // Keyed by the root's child, which is what the walk below meets. If two clients share one, the
    // later insert wins, and that is the one higher in the stack.
    for (const quint32 client : clients)
        clientOfTopLevel.insert(topLevelOf(c, root, client), client);
    const QSet<quint32> own(ownWindows.begin(), ownWindows.end());

    QList<Window> listed;
    const QList<xcb_window_t> children = childrenBottomUp(c, root);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        const xcb_window_t topLevel = *it;
        xcb_window_t window = XCB_WINDOW_NONE;
        // A framed client is listed under its own id, not its frame's. With a window manager
        // running, other programs' unmanaged windows, such as menus, match neither test and are
        // left out.
        if (clientOfTopLevel.contains(topLevel))
            window = clientOfTopLevel.value(topLevel);
        else if (own.contains(topLevel) || !managed)
            window = topLevel;
        if (window == XCB_WINDOW_NONE)
            continue;
        if (const std::optional<Window> entry = describer.describe(window, topLevel))
            listed.append(*entry);
    }
    return listed;
}

void WindowStack::activate(quint32 window) {
    xcb_connection_t* c = QtXcb::connection();
    if (!c || window == 0)
        return;
    const xcb_window_t root = QtXcb::rootWindow(c);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = QtXcb::atom(c, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2; // from a pager: the user asked for it
    message.data.data32[1] = XCB_CURRENT_TIME;
    // EWMH requests go to the root window with these two masks, which select the window manager as
    // the receiver. No answer is awaited, so the caller does not learn whether the request was
    // granted.
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // xcb only queues the event; without a flush it could wait in the buffer until something else
    // is sent.
    xcb_flush(c);
}

} // namespace quillane
