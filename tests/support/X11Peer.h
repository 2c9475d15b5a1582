#pragma once

// Another X client inside a test process: its own connection to $DISPLAY, served by a
// thread of its own, so that the Qt side of the test can make blocking clipboard reads
// while the peer answers. It can own the CLIPBOARD selection with any set of targets, and
// open a window of another application that records the keys it gets and, on Ctrl+V,
// pastes the clipboard's UTF8_STRING the way a text field would.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QPair>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace quillane::test {

// Spins the Qt event loop until `done` holds or the time is up; the result of `done`.
inline bool waitUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// The X display is shared by every test process that ctest runs at once. Tests that use its
// clipboard, focus or keyboard make one of these first. The first one in a process takes
// the display for the rest of the process: what a test leaves behind (its clipboard, its
// windows) lasts until its process ends, so the next test must not start any earlier.
class X11Lock {
public:
    X11Lock() {
        static const bool held = acquire();
        (void)held;
    }
    X11Lock(const X11Lock&) = delete;
    X11Lock& operator=(const X11Lock&) = delete;

private:
    static bool acquire() {
        const QString name = QStringLiteral("/quillane-x11-") +
                             qEnvironmentVariable("DISPLAY").remove(QLatin1Char(':')) +
                             QStringLiteral(".lock");
        // Kept open, and so locked, until the process ends.
        const int fd = ::open(QFile::encodeName(QDir::tempPath() + name).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            return false;
        // The previous holder's exit reaches us as clipboard and focus events a moment
        // later; let them arrive before the test begins.
        QDeadlineTimer settle(150);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return true;
    }
};

// For fixtures: fails the test with a clear message when there is no X display.
inline void requireDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_FAIL() << "This test needs an X display (with a window manager): DISPLAY is not set.";
}

class X11Peer {
public:
    using Targets = QList<QPair<QByteArray, QByteArray>>;

    struct KeyPress {
        uint8_t keycode;
        uint16_t state;
    };

    X11Peer() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = makeWindow(XCB_EVENT_MASK_PROPERTY_CHANGE);
        thread_ = std::thread([this] { serve(); });
    }

    ~X11Peer() {
        if (thread_.joinable()) {
            stopping_ = true;
            xcb_client_message_event_t wake{};
            wake.response_type = XCB_CLIENT_MESSAGE;
            wake.format = 32;
            wake.window = window_;
            wake.type = atom("QUILLANE_TEST_WAKE");
            xcb_send_event(connection_, 0, window_, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&wake));
            xcb_flush(connection_);
            thread_.join();
        }
        xcb_disconnect(connection_);
    }

    bool isConnected() const { return !xcb_connection_has_error(connection_); }

    // Takes the CLIPBOARD selection, offering these targets; true once the peer owns it.
    bool ownClipboard(const Targets& targets) {
        {
            std::lock_guard lock(mutex_);
            targets_ = targets;
        }
        const xcb_atom_t clipboard = atom("CLIPBOARD");
        xcb_set_selection_owner(connection_, window_, clipboard, XCB_CURRENT_TIME);
        auto* reply = xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, clipboard), nullptr);
        const bool owns = reply && reply->owner == window_;
        std::free(reply);
        return owns;
    }

    // Gives the CLIPBOARD selection up, as a password manager clears what it copied.
    void clearClipboard() {
        xcb_set_selection_owner(connection_, XCB_NONE, atom("CLIPBOARD"), XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    // Opens a top-level window of an application with this WM_CLASS (and no _NET_WM_PID),
    // of an EWMH window type when one is named, and waits until the window manager has made
    // it the active window.
    bool openWindow(const QByteArray& instance, const QByteArray& className,
                    const char* windowType = nullptr) {
        targetWindow_ = makeWindow(XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_PROPERTY_CHANGE |
                                   XCB_EVENT_MASK_FOCUS_CHANGE);
        const QByteArray wmClass = instance + '\0' + className + '\0';
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, targetWindow_, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, uint32_t(wmClass.size()), wmClass.constData());
        if (windowType) {
            const xcb_atom_t type = atom(windowType);
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, targetWindow_,
                                atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
        }
        xcb_map_window(connection_, targetWindow_);
        xcb_flush(connection_);
        return activate();
    }

    // Asks the window manager to bring the peer's window to the front.
    bool activate() {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = targetWindow_;
        message.type = atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2; // from a pager: honoured whatever the focus rules
        xcb_send_event(connection_, 0, screen_->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
        return waitUntil([this] { return activeWindow() == targetWindow_ && focused_; });
    }

    uint32_t window() const { return targetWindow_; }
    // Whether the peer's window has the keyboard, as its focus events last said.
    bool hasFocus() const { return focused_; }

    // The window that has the X input focus.
    uint32_t inputFocus() {
        auto* reply = xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        const uint32_t window = reply ? reply->focus : 0;
        std::free(reply);
        return window;
    }

    void closeWindow() {
        xcb_destroy_window(connection_, targetWindow_);
        xcb_flush(connection_);
        focused_ = false;
    }

    uint32_t activeWindow() {
        const xcb_atom_t active = atom("_NET_ACTIVE_WINDOW");
        auto* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, screen_->root, active, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        uint32_t window = 0;
        if (reply && xcb_get_property_value_length(reply) >= 4)
            window = *static_cast<uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return window;
    }

    QList<KeyPress> keyPresses() {
        std::lock_guard lock(mutex_);
        return keyPresses_;
    }

    std::optional<QByteArray> pasted() {
        std::lock_guard lock(mutex_);
        return pasted_;
    }

    uint8_t keycodeOf(uint32_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int first = setup->min_keycode;
        const int count = setup->max_keycode - first + 1;
        auto* reply = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, uint8_t(first), uint8_t(count)),
            nullptr);
        uint8_t found = 0;
        if (reply) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
            for (int i = 0; i < count * reply->keysyms_per_keycode && !found; ++i)
                if (syms[i] == keysym)
                    found = uint8_t(first + i / reply->keysyms_per_keycode);
            std::free(reply);
        }
        return found;
    }

    uint8_t minKeycode() const { return xcb_get_setup(connection_)->min_keycode; }

    // The symbols on one key, trailing NoSymbols left out.
    QList<uint32_t> keysymsOf(uint8_t keycode) {
        auto* reply = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, keycode, 1), nullptr);
        QList<uint32_t> syms;
        if (reply) {
            const xcb_keysym_t* all = xcb_get_keyboard_mapping_keysyms(reply);
            for (int i = 0; i < reply->keysyms_per_keycode; ++i)
                syms.append(all[i]);
            std::free(reply);
        }
        while (!syms.isEmpty() && syms.last() == 0)
            syms.removeLast();
        return syms;
    }

    // Changes one key of the server's keyboard map (every client sees it).
    void setKeysyms(uint8_t keycode, QList<uint32_t> syms) {
        auto* reply = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, keycode, 1), nullptr);
        const int perKeycode = reply ? reply->keysyms_per_keycode : 1;
        std::free(reply);
        syms.resize(perKeycode, 0);
        xcb_change_keyboard_mapping(connection_, 1, keycode, uint8_t(perKeycode),
                                    syms.constData());
        xcb_flush(connection_);
        keysymsOf(keycode); // a round trip: the change is in force on return
    }

    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

private:
    uint32_t makeWindow(uint32_t eventMask) {
        const uint32_t window = xcb_generate_id(connection_);
        const uint32_t values[] = {screen_->white_pixel, eventMask};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, 10, 10, 200,
                          80, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_flush(connection_);
        return window;
    }

    void serve() {
        const xcb_atom_t clipboard = atom("CLIPBOARD");
        const xcb_atom_t utf8 = atom("UTF8_STRING");
        const xcb_atom_t landing = atom("QUILLANE_TEST_PASTE");
        const uint8_t vKey = keycodeOf(0x76); // XK_v
        while (!stopping_) {
            xcb_generic_event_t* event = xcb_wait_for_event(connection_);
            if (!event)
                return;
            switch (event->response_type & 0x7f) {
            case XCB_SELECTION_REQUEST:
                answer(reinterpret_cast<xcb_selection_request_event_t*>(event));
                break;
            case XCB_SELECTION_CLEAR: {
                std::lock_guard lock(mutex_);
                targets_.clear();
                break;
            }
            case XCB_FOCUS_IN:
                focused_ = true;
                break;
            case XCB_FOCUS_OUT:
                focused_ = false;
                break;
            case XCB_KEY_PRESS: {
                auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
                {
                    std::lock_guard lock(mutex_);
                    keyPresses_.append({key->detail, key->state});
                }
                if (key->detail == vKey && (key->state & XCB_MOD_MASK_CONTROL)) {
                    xcb_convert_selection(connection_, targetWindow_, clipboard, utf8, landing,
                                          key->time);
                    xcb_flush(connection_);
                }
                break;
            }
            case XCB_SELECTION_NOTIFY: {
                auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
                if (notify->property == landing)
                    readPasted(landing);
                break;
            }
            default:
                break;
            }
            std::free(event);
        }
    }

    void readPasted(xcb_atom_t property) {
        auto* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 1, targetWindow_, property, XCB_GET_PROPERTY_TYPE_ANY,
                             0, 1 << 20),
            nullptr);
        if (!reply)
            return;
        const QByteArray text(static_cast<const char*>(xcb_get_property_value(reply)),
                              xcb_get_property_value_length(reply));
        std::free(reply);
        std::lock_guard lock(mutex_);
        pasted_ = text;
    }

    void answer(const xcb_selection_request_event_t* request) {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = XCB_ATOM_NONE;
        const xcb_atom_t property =
            request->property == XCB_ATOM_NONE ? request->target : request->property;

        std::lock_guard lock(mutex_);
        if (request->target == atom("TARGETS")) {
            QList<xcb_atom_t> atoms{atom("TARGETS")};
            for (const auto& target : targets_)
                atoms.append(atom(target.first.constData()));
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                XCB_ATOM_ATOM, 32, uint32_t(atoms.size()), atoms.constData());
            notify.property = property;
        } else {
            for (const auto& target : targets_) {
                if (atom(target.first.constData()) != request->target)
                    continue;
                xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request->requestor,
                                    property, request->target, 8, uint32_t(target.second.size()),
                                    target.second.constData());
                notify.property = property;
                break;
            }
        }
        xcb_send_event(connection_, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    uint32_t window_ = 0;
    uint32_t targetWindow_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> focused_{false};
    std::mutex mutex_;
    Targets targets_;
    QList<KeyPress> keyPresses_;
    std::optional<QByteArray> pasted_;
};

} // namespace quillane::test
