/*
 * Tracks the active X11 window over an xcb connection of its own. The constructor subscribes to
 * property changes on the root window and lets a socket notifier call readEvents(), which picks
 * out changes of the active window. askActiveWindow() and describe() then query the server, and
 * update() stores the answer and signals a difference. refresh() runs the same query on demand,
 * while activate() goes the other way and asks the window manager to bring a window forward.
 */
#include "platform/ActiveWindow.h"

#include "platform/QtXcb.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace quillane {

namespace {

using Reply = XcbReply<xcb_get_property_reply_t>;

xcb_get_property_cookie_t askProperty(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t type) {
    // The length counts 32-bit units, so at most 4096 bytes are read. A property of another type
    // comes back without value bytes, which the readers below treat as absent.
    return xcb_get_property(connection, 0, window, property, type, 0, 1024);
}

// The reply, or null; `gone` (when given) tells whether the window no longer exists.
Reply takeReply(xcb_connection_t* connection, xcb_get_property_cookie_t cookie,
                bool* gone = nullptr) {
    xcb_generic_error_t* error = nullptr;
    Reply reply(xcb_get_property_reply(connection, cookie, &error));
    if (gone)
        *gone = error && error->error_code == XCB_WINDOW;
    // xcb hands the error over to the caller; free() accepts the null of a successful request.
    std::free(error);
    return reply;
}

// The first 32-bit value of a property, if it has one.
std::optional<quint32> firstValue(const Reply& reply) {
    // The value length is in bytes, so 4 means one complete 32-bit value.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
}

bool holdsAtom(const Reply& reply, xcb_atom_t atom) {
    // An atom that was not resolved must not match anything, so it is refused before the search.
    if (!reply || reply->format != 32 || atom == XCB_ATOM_NONE)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, atom) != atoms + count;
}

// WM_CLASS holds "instance\0Class\0"; the class names the application.
QString applicationName(const Reply& reply) {
    if (!reply || reply->format != 8)
        return {};
    const char* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    // "edit\0Editor\0" splits into "edit", "Editor" and an empty tail, so the class is the second
    // part. The instance serves when the class is missing or empty.
    const QList<QByteArray> parts = QByteArray(bytes, length).split('\0');
    if (parts.size() > 1 && !parts[1].isEmpty())
        return QString::fromLocal8Bit(parts[1]);
    return parts.isEmpty() ? QString() : QString::fromLocal8Bit(parts[0]);
}

} // namespace

// The X server assigns atom numbers at run time, so they are looked up once after connecting and
// kept for later queries.
struct ActiveWindow::Atoms {
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
    xcb_atom_t pid = XCB_ATOM_NONE;
    xcb_atom_t windowType = XCB_ATOM_NONE;
    xcb_atom_t desktopType = XCB_ATOM_NONE;
};

bool ActiveWindow::Front::belongsToThisProcess() const {
    // describe() stores 0 when the window states no process id, and such a window is never taken
    // for one of ours.
    return pid != 0 && pid == QCoreApplication::applicationPid();
}

ActiveWindow& ActiveWindow::shared() {
    static ActiveWindow activeWindow;
    return activeWindow;
}

ActiveWindow::ActiveWindow() : atoms_(std::make_unique<Atoms>()) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    // xcb_connect() returns an object even on failure, so the error state has to be asked for and
    // the object still has to be released.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // The screen number comes from the display name: ":0.1" gives 1 and moves one step to the
    // second screen.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;

    atoms_->activeWindow = QtXcb::atom(connection_, "_NET_ACTIVE_WINDOW");
    atoms_->pid = QtXcb::atom(connection_, "_NET_WM_PID");
    atoms_->windowType = QtXcb::atom(connection_, "_NET_WM_WINDOW_TYPE");
    atoms_->desktopType = QtXcb::atom(connection_, "_NET_WM_WINDOW_TYPE_DESKTOP");

    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // xcb buffers requests; the flush sends the subscription to the server now.
    xcb_flush(connection_);

    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read,
                                    this);
    connect(notifier_, &QSocketNotifier::activated, this, &ActiveWindow::readEvents);
    // Asking after subscribing leaves no gap: a change after this answer is reported as an event.
    update(askActiveWindow());
}

ActiveWindow::~ActiveWindow() {
    // The notifier watches the connection's descriptor, so it has to go before xcb closes it. Left
    // to the parent, it would be deleted only after this destructor's body.
    delete notifier_;
    if (connection_)
        xcb_disconnect(connection_);
}

bool ActiveWindow::isConnected() const { return connection_ != nullptr; }

std::optional<ActiveWindow::Front> ActiveWindow::refresh() {
    if (!connection_)
        return std::nullopt;
    // This waits for the server's answer, and frontChanged may be emitted before the call returns.
    update(askActiveWindow());
    return front_;
}

void ActiveWindow::readEvents() {
    if (xcb_connection_has_error(connection_)) {
        // A broken connection can keep its socket readable, and the notifier would then fire over
        // and over.
        notifier_->setEnabled(false);
        return;
    }
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // Several changes in one batch collapse into a single query, since only the latest state
        // matters.
        changed = isActiveWindowChange(event) || changed;
        std::free(event);
    }
    // Asking about the new window can bring further events into xcb's own queue, which the
    // socket will not announce again.
    while (changed) {
        update(askActiveWindow());
        changed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) {
            changed = isActiveWindowChange(event) || changed;
            std::free(event);
        }
    }
}

bool ActiveWindow::isActiveWindowChange(const void* event) const {
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    // The top bit marks events sent by another client; masking it off compares the bare event
    // type.
    if ((generic->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(event);
    return property->window == root_ && property->atom == atoms_->activeWindow;
}

void ActiveWindow::update(std::optional<Front> front) {
    // Only window and name decide whether the signal goes out; a new process id or desktop flag
    // alone is stored silently.
    const bool same = front.has_value() == front_.has_value() &&
                      (!front || (front->window == front_->window && front->name == front_->name));
    front_ = std::move(front);
    // The last foreign name survives while one of our windows, an unnamed one or none is in front.
    if (front_ && !front_->name.isEmpty() && !front_->belongsToThisProcess())
        lastOtherName_ = front_->name;
    // The signal comes last, so a slot that reads the state finds the new values.
    if (!same)
        emit frontChanged();
}

std::optional<ActiveWindow::Front> ActiveWindow::askActiveWindow() const {
    const Reply reply = takeReply(
        connection_, askProperty(connection_, root_, atoms_->activeWindow, XCB_ATOM_WINDOW));
    const std::optional<quint32> window = firstValue(reply);
    if (!window || *window == XCB_WINDOW_NONE)
        return std::nullopt;
    return describe(*window);
}

std::optional<ActiveWindow::Front> ActiveWindow::describe(quint32 window) const {
    // All three questions go out before the first answer is awaited: one round trip.
    const auto classCookie = askProperty(connection_, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    const auto pidCookie = askProperty(connection_, window, atoms_->pid, XCB_ATOM_CARDINAL);
    const auto typeCookie = askProperty(connection_, window, atoms_->windowType, XCB_ATOM_ATOM);
    bool gone = false;
    const Reply wmClass = takeReply(connection_, classCookie, &gone);
    const Reply pid = takeReply(connection_, pidCookie);
    const Reply type = takeReply(connection_, typeCookie);
    // Some window managers leave a closed window named as the active one.
    if (gone)
        return std::nullopt;

    Front front;
    front.window = window;
    front.name = applicationName(wmClass);
    front.pid = firstValue(pid).value_or(0);
    front.isDesktop = holdsAtom(type, atoms_->desktopType);
    return front;
}

// True means the request was sent, not that the window came forward; the window manager decides
// that.
bool ActiveWindow::activate(quint32 window) {
    if (!connection_ || window == 0)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atoms_->activeWindow;
    message.data.data32[0] = 2; // from a pager: window managers honour it without a user time
    message.data.data32[1] = XCB_CURRENT_TIME;
    // The message goes to the root window with the substructure masks because that is where a
    // window manager listens for such requests.
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
    return true;
}

} // namespace quillane
