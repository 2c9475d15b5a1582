/*
 * Runs one X connection on one thread: each turn of run() takes posted commands, then events, then
 * deadlines, and then sleeps in poll(). Other threads come in through post(), which queues a
 * closure and wakes the poll; own(), ownVacated() and handOver() also wait on a future, up to a
 * timeout. An owner change either starts a SelectionReader or delivers contents at once, while
 * other programs' requests go to the SelectionServer. Commands, events and deadlines share their
 * state on this one thread, which is why it has no lock of its own.
 */
#include "platform/ClipboardThread.h"

#include "platform/QtXcb.h"
#include "platform/SelectionServer.h"
#include "platform/XcbAtomNames.h"

#include <QtGlobal>
#include <cstring>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace quillane {

namespace {

// Rounded up, so that poll() does not wake just short of the deadline: 1.2 ms left gives 2. A
// deadline already past gives 0, since a negative timeout would make poll() wait without end, and
// one five minutes off gives 60,000, after which the loop simply looks again.
int millisecondsUntil(std::chrono::steady_clock::time_point when) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
    return int(std::clamp<qint64>(left.count(), 0, 60'000));
}

} // namespace

// The thread starts only after connect() went through in full, so a joinable thread also means
// that the server, the atoms and the wake descriptor were set up.
ClipboardThread::ClipboardThread(Hooks hooks) : hooks_(std::move(hooks)) {
    if (connect())
        thread_ = std::thread([this] {
            pthread_setname_np(pthread_self(), "quillane-clip");
            run();
        });
}

ClipboardThread::~ClipboardThread() {
    if (thread_.joinable()) {
        // Sent as a command, so that the plain bool is written on the thread that reads it and a
        // sleeping poll() wakes to see it.
        post([this] { stopping_ = true; });
        thread_.join();
    }
    reader_.reset();
    // Events from xcb belong to whoever took them and are released with free(), including those
    // never handled.
    for (xcb_generic_event_t* event : held_)
        std::free(event);
    if (wake_ >= 0)
        ::close(wake_);
    if (connection_)
        xcb_disconnect(connection_);
}

// On false, whatever was opened so far is left for the destructor; no thread runs to use it.
bool ClipboardThread::connect() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_))
        return false;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return false;
    xfixesEvent_ = xfixes->first_event;
    std::free(xcb_xfixes_query_version_reply(
        connection_, xcb_xfixes_query_version(connection_, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;
    atoms_ = std::make_unique<XcbAtomNames>(connection_);
    clipboard_ = atoms_->atom("CLIPBOARD");

    // A window nobody sees: it owns what this program offers, and hears the server's time.
    window_ = xcb_generate_id(connection_);
    // serverTime() waits for a PropertyNotify on this window and would block without this mask.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    const char name[] = "Quillane clipboard";
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, uint32_t(std::strlen(name)), name);
    xcb_xfixes_select_selection_input(connection_, window_, clipboard_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // Asked after the events were selected, so a change in between still arrives as an event and
    // corrects hasOwner_. An owner found here is neither counted as a change nor read.
    const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr));
    hasOwner_ = owner && owner->owner != XCB_WINDOW_NONE;
    server_ = std::make_unique<SelectionServer>(connection_, window_, *atoms_);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return wake_ >= 0;
}

// The command is queued before the write. The other way round, the thread could wake, find the
// queue empty and go back to sleep with the command left in it. Several writes add up in the
// eventfd's counter and may cost a single wake.
void ClipboardThread::post(Command command) {
    {
        std::lock_guard lock(commandsMutex_);
        commands_.push_back(std::move(command));
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
}

void ClipboardThread::runCommands() {
    // The counter is cleared before the queue is taken; otherwise a command posted between the two
    // would stay queued with its wake used up. With nothing posted the read fails at once, as the
    // descriptor does not block.
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(wake_, &count, sizeof count);
    std::vector<Command> commands;
    {
        std::lock_guard lock(commandsMutex_);
        // Taken out in one go, so the commands run without the lock and post() need not wait while
        // one of them makes a round trip to the X server.
        commands.swap(commands_);
    }
    for (Command& command : commands)
        command();
}

void ClipboardThread::run() {
    while (!stopping_ && !xcb_connection_has_error(connection_)) {
        runCommands();
        while (!stopping_) {
            xcb_generic_event_t* event = nextEvent();
            if (!event)
                break;
            handle(event);
            std::free(event);
        }
        // Deadlines are judged after the events, so an answer that has already arrived counts
        // before its transfer can be called late.
        handleTime();
        if (!stopping_)
            waitForWork();
    }
}

// Null when nothing is waiting; otherwise the event is the caller's to free.
xcb_generic_event_t* ClipboardThread::nextEvent() {
    if (!held_.empty()) {
        xcb_generic_event_t* event = held_.front();
        held_.pop_front();
        return event;
    }
    return xcb_poll_for_event(connection_);
}

void ClipboardThread::waitForWork() {
    // Events a reply brought along already sit in xcb's queue: the socket will not tell.
    if (!held_.empty())
        return;
    if (xcb_generic_event_t* queued = xcb_poll_for_queued_event(connection_)) {
        held_.push_back(queued);
        return;
    }
    // The nearer of the server's and the reader's deadlines bounds the wait. With neither, -1 lets
    // poll() sleep until the socket or wake_ has data.
    std::optional<SelectionReader::Clock::time_point> next = server_->nextDeadline();
    if (reader_ && (!next || reader_->deadline() < *next))
        next = reader_->deadline();
    pollfd waits[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {wake_, POLLIN, 0}};
    ::poll(waits, 2, next ? millisecondsUntil(*next) : -1);
}

// Selection and property notifies can complete a read, so they break out of the switch to the
// check at the end; the other cases return.
void ClipboardThread::handle(xcb_generic_event_t* event) {
    const uint8_t type = event->response_type & 0x7f;
    switch (type) {
    case 0: // an error: a requestor's window gone mid-transfer, and the like
        return;
    case XCB_SELECTION_REQUEST:
        server_->answer(*reinterpret_cast<xcb_selection_request_event_t*>(event));
        return;
    case XCB_SELECTION_CLEAR: {
        const auto* clear = reinterpret_cast<xcb_selection_clear_event_t*>(event);
        if (clear->owner == window_)
            server_->disown(clear->selection);
        return;
    }
    case XCB_SELECTION_NOTIFY:
        // The clipboard manager's answer is a SelectionNotify like the answers to a read, so a
        // pending hand-over gets the first look.
        if (finishesHandOver(*reinterpret_cast<xcb_selection_notify_event_t*>(event)))
            return;
        if (reader_)
            reader_->onSelectionNotify(*reinterpret_cast<xcb_selection_notify_event_t*>(event));
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
        // The reader sees a property change only when the server does not claim it.
        if (!server_->onPropertyNotify(*property) && reader_)
            reader_->onPropertyNotify(*property);
        break;
    }
    default:
        // The server assigns the extension's event numbers at run time, so this one cannot be a
        // case label.
        if (type == xfixesEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event);
            if (notify->selection == clipboard_)
                handleOwnerChange(notify->owner, notify->subtype, notify->selection_timestamp,
                                  notify->timestamp);
        }
        return;
    }
    if (reader_ && reader_->isDone()) {
        deliver(reader_->contents());
        reader_.reset();
    }
}

// Ends any read under way. A clear also arrives as SET_SELECTION_OWNER, with no window as owner:
// it counts as a change and delivers empty contents, but leaves vacatedAt_ unset, so ownVacated()
// then refuses. The loss of an owner does not raise changeCount_; what was read goes out under the
// count its change already had.
void ClipboardThread::handleOwnerChange(uint32_t owner, uint32_t subtype, uint32_t time,
                                        uint32_t eventTime) {
    vacatedAt_.reset();
    if (subtype != XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER) {
        vacatedAt_ = eventTime;
        // Its owner quit and took it along: nothing new was copied, so what was read of the
        // copy stands (a program may quit as soon as its copy was taken), and the clipboard
        // is empty.
        if (reader_ && !reader_->contents().types.isEmpty())
            deliver(reader_->contents());
        reader_.reset();
        hasOwner_ = false;
        if (hooks_.ownerGone)
            hooks_.ownerGone();
        return;
    }
    // Whatever was being read is no longer on the clipboard.
    reader_.reset();
    ClipboardContents contents;
    contents.count = ++changeCount_;
    contents.hasOwner = owner != XCB_WINDOW_NONE;
    hasOwner_ = contents.hasOwner;
    if (owner == window_) {
        // Without an offer the contents stay bare, yet still count as ours.
        if (const auto offer = server_->offer(clipboard_))
            contents = offer->contents();
        // The assignment above replaced the whole struct, so the count is put back.
        contents.count = changeCount_;
        contents.ours = true;
        deliver(contents);
    } else if (owner == XCB_WINDOW_NONE || !plan_) {
        deliver(contents);
    } else {
        reader_ = std::make_unique<SelectionReader>(connection_, root_, *atoms_, clipboard_, time,
                                                    contents, plan_, SelectionReader::Limits{});
        reader_->start();
    }
}

void ClipboardThread::deliver(const ClipboardContents& contents) {
    if (hooks_.changed)
        hooks_.changed(contents);
}

void ClipboardThread::handleTime() {
    const auto now = SelectionReader::Clock::now();
    server_->expire(now);
    if (!reader_)
        return;
    // A passed deadline can end a read with no further event, so the check for completion is
    // needed here as well as in handle().
    reader_->onTime(now);
    if (reader_->isDone()) {
        deliver(reader_->contents());
        reader_.reset();
    }
}

// plan_ is read on the clipboard thread without a lock, so it is replaced there too.
void ClipboardThread::setPlan(ClipboardReadingPlan plan) {
    if (!isRunning())
        return;
    post([this, plan = std::move(plan)]() mutable { plan_ = std::move(plan); });
}

bool ClipboardThread::own(Selection selection, std::shared_ptr<const ClipboardOffer> offer,
                          int timeoutMs) {
    return answerOnThread(
        [this, selection, offer = std::move(offer)]() mutable {
            return takeSelection(atomOf(selection), std::move(offer));
        },
        timeoutMs);
}

bool ClipboardThread::ownVacated(std::shared_ptr<const ClipboardOffer> offer, int timeoutMs) {
    return answerOnThread(
        [this, offer = std::move(offer)]() mutable { return takeVacatedClipboard(std::move(offer)); },
        timeoutMs);
}

// Asks this thread and waits at most `timeoutMs` for its answer; false without one.
bool ClipboardThread::answerOnThread(std::function<bool()> question, int timeoutMs) {
    if (!isRunning())
        return false;
    // Shared with the command, because the caller may time out and return before the command runs.
    // A false can therefore also mean that the answer came too late. Called from a hook, this
    // would wait on its own thread until the timeout.
    auto answered = std::make_shared<std::promise<bool>>();
    std::future<bool> answer = answered->get_future();
    post([question = std::move(question), answered] { answered->set_value(question()); });
    return answer.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready &&
           answer.get();
}

void ClipboardThread::clear(Selection selection) {
    if (!isRunning())
        return;
    post([this, selection] {
        const uint32_t atom = atomOf(selection);
        // Without an offer of ours nothing is sent, so another program's copy is not cleared.
        if (!server_->offer(atom))
            return;
        xcb_set_selection_owner(connection_, XCB_WINDOW_NONE, atom, serverTime());
        xcb_flush(connection_);
        server_->disown(atom);
    });
}

bool ClipboardThread::handOver(int timeoutMs) {
    if (!isRunning())
        return false;
    auto kept = std::make_shared<std::promise<bool>>();
    std::future<bool> answer = kept->get_future();
    // Only the caller waits; the thread goes on with its loop and can answer the manager's
    // requests for the data meanwhile.
    post([this, kept] { startHandOver(kept); });
    return answer.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready &&
           answer.get();
}

void ClipboardThread::startHandOver(std::shared_ptr<std::promise<bool>> kept) {
    const uint32_t manager = atoms_->atom("CLIPBOARD_MANAGER");
    const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, manager), nullptr));
    // With nothing to save or no manager to ask, no answer would come, so the caller is told now
    // rather than after its timeout.
    if (!server_->offer(clipboard_) || !owner || owner->owner == XCB_WINDOW_NONE) {
        kept->set_value(false);
        return;
    }
    // Kept until finishesHandOver() sees the manager's answer.
    handOver_ = std::move(kept);
    // No list of targets in the property: the manager keeps all of them.
    xcb_convert_selection(connection_, window_, manager, atoms_->atom("SAVE_TARGETS"),
                          atoms_->atom("QUILLANE_SAVE"), serverTime());
    xcb_flush(connection_);
}

// True when the event was the manager's answer, which the reader must then not get. An answer
// without a property is a refusal.
bool ClipboardThread::finishesHandOver(const xcb_selection_notify_event_t& event) {
    if (!handOver_ || event.requestor != window_ || event.target != atoms_->atom("SAVE_TARGETS"))
        return false;
    handOver_->set_value(event.property != XCB_ATOM_NONE);
    handOver_.reset();
    return true;
}

// A program that copied in the moment since its owner went may not yet be known here; the
// server knows: it names that program as the owner, and ignores a request older than its copy.
bool ClipboardThread::takeVacatedClipboard(std::shared_ptr<const ClipboardOffer> offer) {
    if (!vacatedAt_)
        return false;
    const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr));
    if (!owner || owner->owner != XCB_WINDOW_NONE)
        return false;
    return takeSelection(clipboard_, std::move(offer), vacatedAt_);
}

bool ClipboardThread::takeSelection(uint32_t selection, std::shared_ptr<const ClipboardOffer> offer,
                                    std::optional<uint32_t> at) {
    // Taken at the server's time now unless told when: a time of our own could lie behind the
    // last owner's (the server ignores such a request) or ahead of the server's clock (likewise).
    const uint32_t time = at ? *at : serverTime();
    xcb_set_selection_owner(connection_, window_, selection, time);
    // Taking a selection has no reply of its own, so asking for the owner shows whether the server
    // accepted it.
    const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, selection), nullptr));
    if (!owner || owner->owner != window_)
        return false;
    // Stored only once the server has confirmed. A request arriving in between waits in the queue
    // until this command returns, so it finds the offer in place.
    server_->own(selection, std::move(offer), time);
    return true;
}

// A property change on our own window comes back with the server's time.
uint32_t ClipboardThread::serverTime() {
    const uint32_t stamp = atoms_->atom("QUILLANE_TIME");
    // Appending zero elements still causes a PropertyNotify, and the property does not grow with
    // each call.
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, stamp, XCB_ATOM_INTEGER, 32, 0,
                        nullptr);
    xcb_flush(connection_);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
        const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && property->window == window_ &&
            property->atom == stamp) {
            const uint32_t time = property->time;
            std::free(event);
            return time;
        }
        // Requests and owner changes met while waiting are kept for nextEvent(), or they would be
        // lost.
        held_.push_back(event);
    }
    // Reached when xcb_wait_for_event() gives null, which means that the connection broke.
    return XCB_CURRENT_TIME;
}

uint32_t ClipboardThread::atomOf(Selection selection) {
    return selection == Selection::clipboard ? clipboard_ : uint32_t(XCB_ATOM_PRIMARY);
}

} // namespace quillane
