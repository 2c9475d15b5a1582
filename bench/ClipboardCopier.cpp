// Another program copying text: takes the CLIPBOARD selection COUNT times, INTERVAL_MS apart,
// each time with a new text ("<prefix> 1", "<prefix> 2", …), and answers every request for
// it as a text editor would. It keeps serving the last copy for a moment after it, then quits.
//
//   clipboard_copier COUNT INTERVAL_MS [PREFIX] [LINGER_MS]
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Holds one X connection and a tiny window that is never shown and exists only to own the
// selection. Claiming the selection hands no text over: copy() stores the text and announces
// ownership, and other programs get it only while serveUntil() is running. A caller therefore
// follows each copy() with serveUntil().
class Copier {
public:
    // A failed connection ends the setup early, leaving the window and atoms at zero, so the
    // caller checks connected() before anything else. The destructor still disconnects, as xcb
    // wants even for a connection in error.
    Copier() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
        // WM_CLASS is two strings, each ended by a zero byte: instance, then class. sizeof takes
        // in the inner and the last zero, 17 + 16 = 33 bytes, where strlen would stop after the
        // first string.
        const char wmClass[] = "clipboard_copier\0ClipboardCopier";
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, sizeof wmClass, wmClass);
        clipboard_ = atom("CLIPBOARD");
        targets_ = atom("TARGETS");
        timestamp_ = atom("TIMESTAMP");
        textTargets_ = {atom("UTF8_STRING"), XCB_ATOM_STRING, atom("TEXT"),
                        atom("text/plain;charset=utf-8"), atom("text/plain")};
        xcb_flush(connection_);
    }
    ~Copier() { xcb_disconnect(connection_); }

    bool connected() const { return !xcb_connection_has_error(connection_); }

    // The flush sends the claim at once; xcb would otherwise keep it in its output buffer, and the
    // polling in serveUntil() does not send it.
    void copy(const std::string& text) {
        text_ = text;
        xcb_set_selection_owner(connection_, window_, clipboard_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    // Answers requests until the moment comes.
    void serveUntil(Clock::time_point until) {
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        for (;;) {
            // The queue is emptied before each sleep because xcb may already have read events off
            // the socket, and poll() would not wake for those. It also means that a moment already
            // past still gets one round of answers.
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                // The top bit only marks events sent by another client, so it is masked off before
                // comparing.
                if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST)
                    answer(reinterpret_cast<xcb_selection_request_event_t*>(event));
                std::free(event);
            }
            // Rounded down to whole milliseconds: with 0.9 ms left this gives 0 and the call
            // returns slightly early.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0 || xcb_connection_has_error(connection_))
                return;
            poll(&descriptor, 1, int(left));
        }
    }

private:
    // Waits for the server's reply, one round trip for each name. The 0 asks for the atom to be
    // created if it does not exist yet; a failed request gives XCB_ATOM_NONE.
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    bool isText(xcb_atom_t target) const {
        for (xcb_atom_t each : textTargets_)
            if (each == target)
                return true;
        return false;
    }

    void answer(const xcb_selection_request_event_t* request) {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        // None tells the requestor it was refused. It is replaced only in a branch that has
        // written the data.
        notify.property = XCB_ATOM_NONE;
        // Old clients may name no property; the convention is then to use the target's atom as the
        // property.
        const xcb_atom_t property =
            request->property == XCB_ATOM_NONE ? request->target : request->property;
        if (request->target == targets_) {
            std::vector<xcb_atom_t> offered{targets_, timestamp_};
            offered.insert(offered.end(), textTargets_.begin(), textTargets_.end());
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                XCB_ATOM_ATOM, 32, uint32_t(offered.size()), offered.data());
            notify.property = property;
        } else if (isText(request->target)) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                request->target, 8, uint32_t(text_.size()), text_.data());
            notify.property = property;
        }
        // Sent after the property is written, since the requestor reads the property as soon as
        // this notice arrives.
        xcb_send_event(connection_, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_atom_t clipboard_ = 0;
    xcb_atom_t targets_ = 0;
    xcb_atom_t timestamp_ = 0;
    std::vector<xcb_atom_t> textTargets_;
    std::string text_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s COUNT INTERVAL_MS [PREFIX] [LINGER_MS]\n", argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const int intervalMs = std::atoi(argv[2]);
    const std::string prefix = argc > 3 ? argv[3] : "copy";
    const int lingerMs = argc > 4 ? std::atoi(argv[4]) : 2000;

    Copier copier;
    if (!copier.connected()) {
        std::fprintf(stderr, "clipboard_copier: no X display\n");
        return 1;
    }
    auto next = Clock::now();
    for (int i = 1; i <= count; ++i) {
        copier.copy(prefix + " " + std::to_string(i));
        // Counted from the previous due time, not from now, so small delays do not add up: at 100
        // ms the copies are due at 0, 100 and 200 ms. The last copy instead lingers from the
        // moment it was made.
        next += std::chrono::milliseconds(intervalMs);
        copier.serveUntil(i < count ? next : Clock::now() + std::chrono::milliseconds(lingerMs));
    }
    return 0;
}
