// Another program on the clipboard, well-behaved or not: takes the CLIPBOARD selection with
// the targets it is told to offer and answers requests for them the way it is told to, from
// a text editor's prompt answer to an owner that never answers, answers late, lists targets it
// never sends, sends the wrong type, deletes its answer, stalls a long transfer or takes the
// clipboard back again and again. It quits when it loses the clipboard (as xclip does), or
// when told.
//
//   clipboard_peer [options]
//     --text TEXT            offer TEXT as UTF8_STRING, STRING, TEXT, text/plain;charset=utf-8
//                            and text/plain
//     --target NAME=VALUE    offer one more target holding VALUE
//     --filler NAME=BYTES    offer NAME holding BYTES bytes of "a" (long ones go in pieces)
//     --file NAME=PATH       offer NAME holding the bytes of the file at PATH
//     --made-up N            list N more targets and never answer requests for them
//     --silent               answer no request at all, not even for the targets (nor, as a
//                            --manager, a request to save)
//     --late MS              answer every request MS late
//     --retake MS            take the clipboard again every MS, while it runs
//     --wrong-type           send text as 32-bit INTEGER data
//     --delete-property      delete each answer of data before saying it is there
//     --stall                start every transfer in pieces and never send a piece
//     --chunk BYTES          the size of a piece (default 65536)
//     --quit-after MS        quit MS after taking the clipboard
//     --quit-when-served T   quit as soon as target T (or "text", any text target) was sent
//     --stay                 keep running when another program takes the clipboard
//     --time-lag MS          take the clipboard with a time MS before the server's
//     --answer-time-ahead MS say every answer was sent MS after the time it was asked for
//     --keeper               a desktop's clipboard keeper: each time the clipboard's owner
//                            quits, take the clipboard at once, with the time the server gave
//                            that loss, offering the --text given
//     --manager              a desktop's clipboard manager: holds CLIPBOARD_MANAGER; asked to
//                            SAVE_TARGETS, it reads the owner's UTF8_STRING, answers, and takes
//                            the clipboard with that text once the owner has quit
//
// Prints "owned" once it holds the clipboard (or "not owned" and quits with 3) and "served T"
// for each request it answered, each line flushed at once.
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::vector<std::pair<std::string, std::string>> targets;
    int madeUp = 0;
    bool silent = false;
    int lateMs = 0;
    int retakeMs = 0;
    bool wrongType = false;
    bool deleteProperty = false;
    bool stall = false;
    size_t chunk = 65536;
    int quitAfterMs = -1;
    std::string quitWhenServed;
    bool stay = false;
    int timeLagMs = 0;
    uint32_t answerTimeAheadMs = 0;
    bool keeper = false;
    bool manager = false;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "clipboard_peer: %s needs a value\n", flag.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        const auto namedValue = [&](std::string pair) {
            const size_t equals = pair.find('=');
            if (equals == std::string::npos) {
                std::fprintf(stderr, "clipboard_peer: %s takes NAME=VALUE\n", flag.c_str());
                std::exit(2);
            }
            return std::make_pair(pair.substr(0, equals), pair.substr(equals + 1));
        };
        if (flag == "--text") {
            const std::string text = value();
            for (const char* name :
                 {"UTF8_STRING", "STRING", "TEXT", "text/plain;charset=utf-8", "text/plain"})
                options.targets.emplace_back(name, text);
        } else if (flag == "--target") {
            options.targets.push_back(namedValue(value()));
        } else if (flag == "--filler") {
            const auto [name, bytes] = namedValue(value());
            options.targets.emplace_back(name, std::string(std::stoull(bytes), 'a'));
        } else if (flag == "--file") {
            const auto [name, path] = namedValue(value());
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (!file) {
                std::fprintf(stderr, "clipboard_peer: cannot read %s\n", path.c_str());
                std::exit(2);
            }
            std::string bytes;
            char buffer[65536];
            for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                bytes.append(buffer, got);
            std::fclose(file);
            options.targets.emplace_back(name, bytes);
        } else if (flag == "--made-up") {
            options.madeUp = std::atoi(value().c_str());
        } else if (flag == "--silent") {
            options.silent = true;
        } else if (flag == "--late") {
            options.lateMs = std::atoi(value().c_str());
        } else if (flag == "--retake") {
            options.retakeMs = std::atoi(value().c_str());
        } else if (flag == "--wrong-type") {
            options.wrongType = true;
        } else if (flag == "--delete-property") {
            options.deleteProperty = true;
        } else if (flag == "--stall") {
            options.stall = true;
        } else if (flag == "--chunk") {
            options.chunk = std::max<size_t>(4, std::stoull(value()));
        } else if (flag == "--quit-after") {
            options.quitAfterMs = std::atoi(value().c_str());
        } else if (flag == "--quit-when-served") {
            options.quitWhenServed = value();
        } else if (flag == "--stay") {
            options.stay = true;
        } else if (flag == "--time-lag") {
            options.timeLagMs = std::atoi(value().c_str());
        } else if (flag == "--keeper") {
            options.keeper = true;
        } else if (flag == "--manager") {
            options.manager = true;
        } else if (flag == "--answer-time-ahead") {
            options.answerTimeAheadMs = uint32_t(std::stoul(value()));
        } else {
            std::fprintf(stderr, "clipboard_peer: unknown option %s\n", flag.c_str());
            return false;
        }
    }
    return true;
}

// A long answer on its way to one requestor, a piece each time it deletes the last.
struct Transfer {
    xcb_atom_t property = 0;
    xcb_atom_t type = 0;
    std::string data;
    size_t sent = 0;
};

class Peer {
public:
    explicit Peer(Options options) : options_(std::move(options)) {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
        const char wmClass[] = "clipboard_peer\0ClipboardPeer";
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, sizeof wmClass, wmClass);
        clipboard_ = atom("CLIPBOARD");
        targetsAtom_ = atom("TARGETS");
        incr_ = atom("INCR");
        for (const auto& [name, data] : options_.targets)
            offered_.push_back({atom(name.c_str()), name, data});
        for (int i = 0; i < options_.madeUp; ++i)
            madeUp_.push_back(atom(("x-made-up-" + std::to_string(i)).c_str()));
        if (options_.keeper || options_.manager)
            listenForLosses();
    }
    ~Peer() {
        if (!connection_)
            return;
        // A round trip first: the server has then carried out everything sent before, where
        // a connection that just closes can have its last requests dropped with it.
        if (!xcb_connection_has_error(connection_))
            std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        xcb_disconnect(connection_);
    }

    bool connected() const { return !xcb_connection_has_error(connection_); }

    bool take() {
        const xcb_timestamp_t time =
            options_.timeLagMs > 0 ? serverTime() - uint32_t(options_.timeLagMs) : XCB_CURRENT_TIME;
        return own(clipboard_, time);
    }

    bool own(xcb_atom_t selection, xcb_timestamp_t time) {
        xcb_set_selection_owner(connection_, window_, selection, time);
        auto* reply = xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, selection), nullptr);
        const bool owns = reply && reply->owner == window_;
        std::free(reply);
        return owns;
    }

    int run() {
        if (options_.manager && !takeManagerSelection()) {
            say("not managing");
            return 3;
        }
        if (options_.keeper || options_.manager) {
            say("keeping");
        } else if (!take()) {
            say("not owned");
            return 3;
        }
        say("owned");
        const auto start = Clock::now();
        auto nextRetake = start + std::chrono::milliseconds(options_.retakeMs);
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool goOn = handle(event);
                std::free(event);
                if (!goOn)
                    return 0;
            }
            if (xcb_connection_has_error(connection_))
                return 1;
            const auto now = Clock::now();
            if (options_.quitAfterMs >= 0 &&
                now >= start + std::chrono::milliseconds(options_.quitAfterMs))
                return 0;
            if (options_.retakeMs > 0 && now >= nextRetake) {
                take();
                nextRetake = now + std::chrono::milliseconds(options_.retakeMs);
            }
            poll(&descriptor, 1, waitMs(start));
        }
    }

private:
    struct Target {
        xcb_atom_t atom;
        std::string name;
        std::string data;
    };

    int waitMs(Clock::time_point start) const {
        int wait = 1000;
        const auto now = Clock::now();
        const auto until = [&](Clock::time_point at) {
            return int(std::max<long long>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(at - now).count() + 1));
        };
        if (options_.quitAfterMs >= 0)
            wait = std::min(wait, until(start + std::chrono::milliseconds(options_.quitAfterMs)));
        if (options_.retakeMs > 0)
            wait = std::min(wait, options_.retakeMs);
        return wait;
    }

    // False when the peer is done.
    bool handle(xcb_generic_event_t* event) {
        switch (event->response_type & 0x7f) {
        case XCB_SELECTION_REQUEST: {
            const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
            if (options_.manager && request->selection == atom("CLIPBOARD_MANAGER")) {
                startSaving(*request);
                return true;
            }
            return answer(request);
        }
        case XCB_SELECTION_NOTIFY:
            finishSaving(*reinterpret_cast<xcb_selection_notify_event_t*>(event));
            return true;
        case XCB_SELECTION_CLEAR:
            return options_.stay || options_.keeper || options_.manager || options_.retakeMs > 0;
        case XCB_PROPERTY_NOTIFY:
            sendPiece(reinterpret_cast<xcb_property_notify_event_t*>(event));
            return true;
        default:
            // A manager takes over only what it was asked to save.
            if ((options_.keeper || (options_.manager && !offered_.empty())) &&
                (event->response_type & 0x7f) == xfixesFirstEvent_ + XCB_XFIXES_SELECTION_NOTIFY)
                takeOverLoss(reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event));
            return true;
        }
    }

    const Target* offered(xcb_atom_t target) const {
        for (const Target& each : offered_)
            if (each.atom == target)
                return &each;
        return nullptr;
    }

    bool isText(const std::string& name) const {
        return name == "UTF8_STRING" || name == "STRING" || name == "TEXT" ||
               name.rfind("text/plain", 0) == 0;
    }

    bool answer(const xcb_selection_request_event_t* request) {
        if (options_.silent)
            return true;
        for (xcb_atom_t each : madeUp_)
            if (each == request->target)
                return true; // listed, never sent
        if (options_.lateMs > 0) {
            const auto until = Clock::now() + std::chrono::milliseconds(options_.lateMs);
            while (Clock::now() < until)
                poll(nullptr, 0, int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         until - Clock::now()).count()) + 1);
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time + options_.answerTimeAheadMs;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = XCB_ATOM_NONE;
        const xcb_atom_t property =
            request->property == XCB_ATOM_NONE ? request->target : request->property;
        std::string served;
        if (request->target == targetsAtom_) {
            std::vector<xcb_atom_t> atoms{targetsAtom_};
            for (const Target& each : offered_)
                atoms.push_back(each.atom);
            atoms.insert(atoms.end(), madeUp_.begin(), madeUp_.end());
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                XCB_ATOM_ATOM, 32, uint32_t(atoms.size()), atoms.data());
            notify.property = property;
            served = "TARGETS";
        } else if (const Target* target = offered(request->target)) {
            writeAnswer(request->requestor, property, *target);
            notify.property = property;
            served = target->name;
        }
        if (options_.deleteProperty && notify.property != XCB_ATOM_NONE && served != "TARGETS")
            xcb_delete_property(connection_, request->requestor, property);
        xcb_send_event(connection_, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(connection_);
        if (served.empty())
            return true;
        say("served " + served);
        const std::string& quitOn = options_.quitWhenServed;
        return quitOn.empty() || !(quitOn == served || (quitOn == "text" && isText(served)));
    }

    void writeAnswer(xcb_window_t requestor, xcb_atom_t property, const Target& target) {
        if (options_.wrongType && isText(target.name)) {
            std::vector<uint32_t> words(target.data.size() / 4 + 1, 0);
            std::memcpy(words.data(), target.data.data(), target.data.size());
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property,
                                XCB_ATOM_INTEGER, 32, uint32_t(words.size()), words.data());
            return;
        }
        if (target.data.size() <= options_.chunk && !options_.stall) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property,
                                target.atom, 8, uint32_t(target.data.size()), target.data.data());
            return;
        }
        // In pieces: the requestor learns the length first, then deletes the property for
        // each next piece.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &mask);
        const uint32_t length = uint32_t(target.data.size());
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, incr_, 32, 1,
                            &length);
        if (!options_.stall)
            transfers_[requestor] = Transfer{property, target.atom, target.data, 0};
    }

    void sendPiece(const xcb_property_notify_event_t* event) {
        if (event->state != XCB_PROPERTY_DELETE)
            return;
        const auto found = transfers_.find(event->window);
        if (found == transfers_.end() || found->second.property != event->atom)
            return;
        Transfer& transfer = found->second;
        const size_t piece = std::min(options_.chunk, transfer.data.size() - transfer.sent);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, event->window, transfer.property,
                            transfer.type, 8, uint32_t(piece), transfer.data.data() + transfer.sent);
        transfer.sent += piece;
        if (piece == 0)
            transfers_.erase(found);
        xcb_flush(connection_);
    }

    void listenForLosses() {
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(connection_, &xcb_xfixes_id);
        if (!extension || !extension->present)
            return;
        xfixesFirstEvent_ = extension->first_event;
        std::free(xcb_xfixes_query_version_reply(
            connection_, xcb_xfixes_query_version(connection_, 5, 0), nullptr));
        xcb_xfixes_select_selection_input(connection_, window_, clipboard_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(connection_);
    }

    bool takeManagerSelection() { return own(atom("CLIPBOARD_MANAGER"), XCB_CURRENT_TIME); }

    // Asked to save what the clipboard holds: its text is read first, the answer waits.
    void startSaving(const xcb_selection_request_event_t& request) {
        if (request.target != atom("SAVE_TARGETS")) {
            xcb_selection_notify_event_t refused{};
            refused.response_type = XCB_SELECTION_NOTIFY;
            refused.time = request.time;
            refused.requestor = request.requestor;
            refused.selection = request.selection;
            refused.target = request.target;
            xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&refused));
            xcb_flush(connection_);
            return;
        }
        if (options_.silent)
            return;
        saving_ = request;
        xcb_convert_selection(connection_, window_, clipboard_, atom("UTF8_STRING"),
                              atom("QUILLANE_PEER_SAVED"), XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    void finishSaving(const xcb_selection_notify_event_t& notify) {
        if (!saving_ || notify.requestor != window_)
            return;
        if (notify.property != XCB_ATOM_NONE) {
            auto* reply = xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 1, window_, notify.property,
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                nullptr);
            if (reply) {
                const std::string text(static_cast<const char*>(xcb_get_property_value(reply)),
                                       size_t(xcb_get_property_value_length(reply)));
                offered_.clear();
                for (const char* name : {"UTF8_STRING", "STRING", "TEXT", "text/plain"})
                    offered_.push_back({atom(name), name, text});
                say("saved " + text);
            }
            std::free(reply);
        }
        xcb_selection_notify_event_t done{};
        done.response_type = XCB_SELECTION_NOTIFY;
        done.time = saving_->time;
        done.requestor = saving_->requestor;
        done.selection = saving_->selection;
        done.target = saving_->target;
        done.property = saving_->property;
        xcb_send_event(connection_, 0, saving_->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&done));
        xcb_flush(connection_);
        saving_.reset();
    }

    void takeOverLoss(const xcb_xfixes_selection_notify_event_t* loss) {
        xcb_set_selection_owner(connection_, window_, clipboard_, loss->timestamp);
        xcb_flush(connection_);
        say("took");
    }

    // The server's time now: a property change on our own window comes back with it.
    xcb_timestamp_t serverTime() {
        const xcb_atom_t stamp = atom("QUILLANE_PEER_TIME");
        xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, stamp, XCB_ATOM_STRING, 8,
                            0, nullptr);
        xcb_flush(connection_);
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (notify->atom == stamp) {
                    const xcb_timestamp_t time = notify->time;
                    std::free(event);
                    return time;
                }
            }
            std::free(event);
        }
        return XCB_CURRENT_TIME;
    }

    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    static void say(const std::string& line) {
        std::fputs((line + "\n").c_str(), stdout);
        std::fflush(stdout);
    }

    Options options_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_atom_t clipboard_ = 0;
    xcb_atom_t targetsAtom_ = 0;
    xcb_atom_t incr_ = 0;
    uint8_t xfixesFirstEvent_ = 0;
    std::vector<Target> offered_;
    std::vector<xcb_atom_t> madeUp_;
    std::map<xcb_window_t, Transfer> transfers_;
    std::optional<xcb_selection_request_event_t> saving_;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options))
        return 2;
    Peer peer(std::move(options));
    if (!peer.connected()) {
        std::fprintf(stderr, "clipboard_peer: no X display\n");
        return 1;
    }
    return peer.run();
}
