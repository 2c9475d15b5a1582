/*
 * Works over Qt's own xcb connection, in two ways. Staying on every desktop and activation are
 * requests: client messages sent to the root window, which the window manager may honour or
 * ignore. Stacking bypasses the manager and configures the window itself, so it first has to find
 * the frames the server really stacks. The three public methods return quietly when there is no X
 * connection or no window, and none of them tells its caller whether the request took effect.
 */
#include "platform/DesktopWindows.h"

#include "platform/QtXcb.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace quillane {

namespace {

void sendToRoot(xcb_connection_t* connection, xcb_window_t window, const char* type, const uint32_t (&data)[5]) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = QtXcb::atom(connection, type);
    std::memcpy(message.data.data32, data, sizeof data);
    // The two substructure masks route the event to the client that manages the root's children,
    // the window manager; `window` in the message tells it which window is meant.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // xcb buffers requests, so without the flush the message could stay in the program.
    xcb_flush(connection);
}

// The child of the root that holds the window: the window manager's frame around it, or the
// window itself when it has none.
xcb_window_t topLevelOf(xcb_connection_t* connection, xcb_window_t window) {
    // Climbs until the parent is the root. For window 30 in frame 20 under root 10, the first pass
    // moves to 20 and the second returns 20. A failed query returns the window reached so far.
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (!tree)
            return window;
        const xcb_window_t parent = tree->parent, root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            return window;
        window = parent;
    }
}

} // namespace

void DesktopWindows::keepOnEveryDesktop(QWindow* window) {
    xcb_connection_t* x = QtXcb::connection();
    if (!x || !window)
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    sendToRoot(x, id, "_NET_WM_DESKTOP", {0xFFFFFFFFu, 2, 0, 0, 0});
    // The leading 1 adds both states, so the window is also kept above others.
    sendToRoot(
        x, id, "_NET_WM_STATE",
        {1, QtXcb::atom(x, "_NET_WM_STATE_STICKY"), QtXcb::atom(x, "_NET_WM_STATE_ABOVE"), 2, 0});
}

void DesktopWindows::activate(quint32 window) {
    xcb_connection_t* x = QtXcb::connection();
    if (!x || window == 0)
        return;
    sendToRoot(x, window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0});
}

void DesktopWindows::stackBelow(QWindow* lower, const QList<QWindow*>& uppers) {
    xcb_connection_t* x = QtXcb::connection();
    if (!x || !lower)
        return;
    QList<xcb_window_t> frames;
    // Frames are collected rather than the windows themselves, because X accepts as a stacking
    // sibling a window with the same parent.
    for (QWindow* upper : uppers)
        if (upper && upper->isVisible())
            frames.append(topLevelOf(x, xcb_window_t(upper->winId())));
    if (frames.isEmpty())
        return;
    xcb_window_t lowest = frames.first();
    if (frames.size() > 1) {
        // The root's children come bottom first.
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(x, xcb_query_tree(x, QtXcb::rootWindow(x)), nullptr);
        if (!tree)
            return;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
            if (frames.contains(children[i])) {
                // The first match is the lowest: children 5, 9, 7 with frames 7 and 9 give 9.
                lowest = children[i];
                break;
            }
        std::free(tree);
    }
    // The values must follow the order of the mask bits: sibling, then stack mode.
    const uint32_t values[] = {lowest, XCB_STACK_MODE_BELOW};
    // Checked: a window that went away meanwhile is no error worth reporting.
    std::free(xcb_request_check(
        x, xcb_configure_window_checked(x, xcb_window_t(lower->winId()),
                                        XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values)));
}

} // namespace quillane
