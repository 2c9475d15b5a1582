/*
 * Reads the frame sizes from the window's property and, for a window not yet visible, asks the
 * window manager to state them and polls until they appear. The request goes out only after the
 * manager has listed it as supported, so one that would not answer costs no waiting. The polling
 * blocks the calling thread.
 */
#include "platform/FrameExtents.h"

#include "platform/QtXcb.h"

#include <QDeadlineTimer>
#include <QList>
#include <QThread>
#include <QWindow>
#include <xcb/xcb.h>

namespace quillane {

namespace {

// Reads at most 1024 values and leaves the property in place.
QList<quint32> cardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                         xcb_atom_t type) {
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
    // A property that does not exist comes back with format 0, so it too ends as an empty list.
    if (!reply || reply->format != 32)
        return {};
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes make 4 values.
    return QList<quint32>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

std::optional<QMargins> stated(xcb_connection_t* connection, xcb_window_t window) {
    const QList<quint32> values =
        cardinals(connection, window, QtXcb::atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    // QMargins takes left, top, right, bottom, hence the swapped middle indexes: 1, 3, 24, 2
    // becomes left 1, top 24, right 3, bottom 2.
    if (values.size() < 4)
        return std::nullopt;
    // left, right, top, bottom
    return QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
}

bool managerAnswersRequests(xcb_connection_t* connection) {
    const xcb_atom_t request = QtXcb::atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    return request != XCB_ATOM_NONE &&
           cardinals(connection, QtXcb::rootWindow(connection), QtXcb::atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM)
               .contains(request);
}

void request(xcb_connection_t* connection, xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = QtXcb::atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, QtXcb::rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

} // namespace

std::optional<QMargins> FrameExtents::of(QWindow* window, int waitMs) {
    xcb_connection_t* connection = QtXcb::connection();
    if (!connection || !window)
        return std::nullopt;
    // winId() creates the native window if there is none yet, so an unshown window can be asked
    // about.
    const auto id = xcb_window_t(window->winId());
    if (const std::optional<QMargins> extents = stated(connection, id))
        return extents;
    // A visible window without the property gets neither a request nor a wait.
    if (window->isVisible() || !managerAnswersRequests(connection))
        return std::nullopt;
    request(connection, id);
    // The answer is a property change on the window; Qt reads this connection's events, so
    // the property itself is asked for until it is there.
    const QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        if (const std::optional<QMargins> extents = stated(connection, id))
            return extents;
        QThread::msleep(2);
    }
    // Catches an answer that came during the last sleep; with a `waitMs` of 0 the loop is skipped
    // and this is the one look after the request.
    return stated(connection, id);
}

} // namespace quillane
