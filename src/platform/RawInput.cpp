/*
 * Listens to raw input on a private X connection and keeps its own record of which keys are down.
 * The constructor selects the events, fills the keycode tables and ties the socket to
 * readEvents(), which drains Xlib's queue through handleRawEvent(); that updates the key record
 * and emits the signals. The pointer and focus questions wait for server replies, so they finish
 * with readLater() to pick up events that arrived meanwhile. If setup fails the handle stays null,
 * and the public methods then do nothing or answer false.
 */
#include "platform/RawInput.h"

#include "platform/GlobalKeys.h"
#include "platform/XErrorTrap.h"

#include <QGuiApplication>
#include <QSet>
#include <QSocketNotifier>
#include <QWindow>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace quillane {

namespace {

// The top-level windows of this process that exist on the server.
QSet<Window> ownWindows() {
    QSet<Window> windows;
    // Windows without a platform handle are passed over first, because winId() would create a
    // native window just by being asked.
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle())
            windows.insert(Window(window->winId()));
    return windows;
}

// Left and right keys give the same bit, so with both Shift keys down, releasing one leaves shift
// set through the other.
int modifierOfKeysym(KeySym keysym) {
    switch (keysym) {
    case XK_Control_L:
    case XK_Control_R:
        return GlobalKeys::control;
    case XK_Shift_L:
    case XK_Shift_R:
        return GlobalKeys::shift;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
        return GlobalKeys::alt;
    case XK_Super_L:
    case XK_Super_R:
        return GlobalKeys::super;
    default:
        return 0;
    }
}

} // namespace

struct RawInput::Display {
    ::Display* handle = nullptr;
    Window root = 0;
    int xiOpcode = 0;
};

RawInput& RawInput::shared() {
    static RawInput input;
    return input;
}

RawInput::RawInput() : display_(std::make_unique<Display>()) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    ::Display* handle = XOpenDisplay(nullptr);
    if (!handle)
        return;
    // The version goes in as the one wanted, 2.2, and must be announced before other XInput2
    // requests.
    int event = 0, error = 0, major = 2, minor = 2;
    if (!XQueryExtension(handle, "XInputExtension", &display_->xiOpcode, &event, &error) ||
        XIQueryVersion(handle, &major, &minor) != Success) {
        XCloseDisplay(handle);
        return;
    }
    // Set only after both checks pass, since a non-null handle is what isConnected() tests;
    // watchMotion() and readKeyboardMap() below depend on it.
    display_->handle = handle;
    display_->root = DefaultRootWindow(handle);

    unsigned char pressBits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(pressBits, XI_RawButtonPress);
    XISetMask(pressBits, XI_RawKeyPress);
    XISetMask(pressBits, XI_RawKeyRelease);
    // Presses are selected for the master devices and motion for all devices, as two separate
    // masks, so watchMotion() can replace its own without disturbing this one.
    XIEventMask presses{XIAllMasterDevices, int(sizeof pressBits), pressBits};
    XISelectEvents(handle, display_->root, &presses, 1);
    watchMotion(true);

    readKeyboardMap();
    // Keys already held when watching starts.
    char keys[32] = {};
    XQueryKeymap(handle, keys);
    // One bit per keycode, lowest bit first: keycode 50 is bit 2 of byte 6.
    for (int code = 0; code < 256; ++code)
        keysDown_[code] = (keys[code / 8] >> (code % 8)) & 1;
    XFlush(handle);

    notifier_ = new QSocketNotifier(ConnectionNumber(handle), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &RawInput::readEvents);
}

RawInput::~RawInput() {
    // The notifier goes before the connection closes, so it never watches a closed descriptor;
    // left to its parent, it would outlive the close.
    delete notifier_;
    if (display_->handle)
        XCloseDisplay(display_->handle);
}

bool RawInput::isConnected() const { return display_->handle != nullptr; }

// The server reports raw motion of the physical (and XTest) devices, not of the master
// pointer. A warp of the pointer (XWarpPointer) is no motion of a device: it is not heard.
void RawInput::watchMotion(bool on) {
    if (!isConnected() || on == watchingMotion_)
        return;
    watchingMotion_ = on;
    unsigned char motionBits[XIMaskLen(XI_LASTEVENT)] = {};
    if (on)
        XISetMask(motionBits, XI_RawMotion);
    // With `on` false the mask is empty, which withdraws the earlier motion selection.
    XIEventMask motion{XIAllDevices, int(sizeof motionBits), motionBits};
    XISelectEvents(display_->handle, display_->root, &motion, 1);
    XFlush(display_->handle);
}

void RawInput::watchKeys(const QList<quint32>& keysyms) {
    // Kept as keysyms too, so that a changed keyboard mapping can be resolved to keycodes again.
    watchedKeysyms_ = keysyms;
    readKeyboardMap();
}

int RawInput::heldModifiers() const {
    int modifiers = 0;
    for (int code = 0; code < 256; ++code)
        if (keysDown_[code])
            modifiers |= modifierOfKey_[code];
    return modifiers;
}

void RawInput::readKeyboardMap() {
    watchedKeycodes_.reset();
    modifierOfKey_.fill(0);
    if (!isConnected())
        return;
    ::Display* handle = display_->handle;
    int first = 0, last = 0;
    XDisplayKeycodes(handle, &first, &last);
    for (int code = first; code <= last && code < 256; ++code) {
        // Group 0, level 0 ignores Shift and the active layout group: the A key counts as XK_a
        // even while Shift is held.
        const KeySym keysym = XkbKeycodeToKeysym(handle, KeyCode(code), 0, 0);
        if (keysym == NoSymbol)
            continue;
        watchedKeycodes_[code] = watchedKeysyms_.contains(quint32(keysym));
        modifierOfKey_[code] = modifierOfKeysym(keysym);
    }
}

void RawInput::readEvents() {
    ::Display* handle = display_->handle;
    bool mappingChanged = false;
    bool moved = false;
    // Runs until the queue is empty, as events already read into Xlib no longer wake the notifier.
    while (XPending(handle) > 0) {
        XEvent event;
        XNextEvent(handle, &event);
        if (event.type == MappingNotify) {
            // Xlib's cached mapping is refreshed at once, but our tables are rebuilt once after
            // the loop, however many notices came.
            XRefreshKeyboardMapping(&event.xmapping);
            mappingChanged = true;
            continue;
        }
        XGenericEventCookie* cookie = &event.xcookie;
        if (event.type != GenericEvent || cookie->extension != display_->xiOpcode ||
            !XGetEventData(handle, cookie))
            continue;
        // The detail is copied out because the cookie's data is gone after XFreeEventData().
        const int detail = static_cast<XIRawEvent*>(cookie->data)->detail;
        const int type = cookie->evtype;
        XFreeEventData(handle, cookie);
        // The call stands left of `||` so that it still runs when motion was already seen;
        // otherwise key and button events after a motion would be dropped.
        moved = handleRawEvent(type, detail) || moved;
    }
    if (mappingChanged)
        readKeyboardMap();
    if (moved)
        emit pointerMoved();
}

bool RawInput::handleRawEvent(int type, int detail) {
    if (type == XI_RawMotion)
        return true;
    // The detail indexes tables of 256 entries, so it is checked before use.
    if (detail < 0 || detail > 255)
        return false;
    switch (type) {
    case XI_RawButtonPress:
        emit buttonPressed(detail);
        break;
    case XI_RawKeyPress:
        // Marked down before the signal, so a watched modifier key is included in its own
        // modifiers.
        keysDown_[detail] = true;
        if (watchedKeycodes_[detail])
            emit keyPressed(quint32(XkbKeycodeToKeysym(display_->handle, KeyCode(detail), 0, 0)),
                            heldModifiers());
        break;
    case XI_RawKeyRelease:
        keysDown_[detail] = false;
        break;
    default:
        break;
    }
    return false;
}

// Waiting for answers may have brought events into Xlib's queue, which the socket will not
// announce again.
void RawInput::readLater() const {
    // Queued rather than called directly, so no signal is emitted in the middle of a caller's
    // question.
    if (XQLength(display_->handle) > 0)
        QMetaObject::invokeMethod(const_cast<RawInput*>(this), &RawInput::readEvents,
                                  Qt::QueuedConnection);
}

bool RawInput::pointerInOwnWindow() const {
    if (!isConnected())
        return false;
    const bool own = windowUnderPointerIsOwn();
    readLater();
    return own;
}

bool RawInput::focusInOwnWindow() const {
    if (!isConnected())
        return false;
    const bool own = focusWindowIsOwn();
    readLater();
    return own;
}

bool RawInput::windowUnderPointerIsOwn() const {
    const QSet<Window> own = ownWindows();
    // A window may go away between two questions; its BadWindow must not end the process.
    XErrorTrap trap(display_->handle);
    // Down from the root, one level per question, to the deepest window under the pointer.
    Window window = display_->root;
    for (int depth = 0; depth < 16; ++depth) {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        // If a window manager's frame holds our window, the first answer is the frame and the
        // second is ours. No child means the pointer is over `window` itself, already found not to
        // be ours.
        if (!XQueryPointer(display_->handle, window, &root, &child, &rootX, &rootY, &x, &y,
                           &mask) ||
            child == None)
            return false;
        if (own.contains(child))
            return true;
        window = child;
    }
    return false;
}

bool RawInput::focusWindowIsOwn() const {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_->handle, &focus, &revert);
    const QSet<Window> own = ownWindows();
    XErrorTrap trap(display_->handle);
    // The focus may rest on a window inside one of ours; walk up to the root.
    for (int depth = 0; depth < 16 && focus != None && focus != PointerRoot &&
                        focus != display_->root;
         ++depth) {
        if (own.contains(focus))
            return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        // Only the parent matters here, but Xlib allocates the child list, which must be freed on
        // each step. A window that has vanished fails the query and counts as not ours.
        if (!XQueryTree(display_->handle, focus, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        focus = parent;
    }
    return false;
}

} // namespace quillane
