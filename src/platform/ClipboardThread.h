#pragma once

#include "platform/ClipboardContents.h"
#include "platform/ClipboardOffer.h"
#include "platform/SelectionReader.h"

#include <atomic>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <xcb/xcb.h>

namespace quillane {

class SelectionServer;
class XcbAtomNames;

// The clipboard's own thread, on an X connection of its own. The X server itself tells it of
// every change of the CLIPBOARD selection's owner (XFixes), so no change can pass unseen;
// it reads each change as its plan asks (SelectionReader: deadlines, size limits) and hands
// the finished contents on, and it owns the selections for this program and answers other
// programs' requests (SelectionServer). Nothing another program does can hold up any other
// thread: the program's threads only give it offers and receive finished contents. At rest
// it waits in poll() and wakes for nothing.
class ClipboardThread {
public:
    enum class Selection { clipboard, primary };
    struct Hooks {
        // Called on this thread.
        std::function<void(const ClipboardContents&)> changed;
        std::function<void()> ownerGone;
    };

    explicit ClipboardThread(Hooks hooks);
    ~ClipboardThread();
    ClipboardThread(const ClipboardThread&) = delete;
    ClipboardThread& operator=(const ClipboardThread&) = delete;

    // An X display with XFixes answered and the thread runs.
    bool isRunning() const { return thread_.joinable(); }
    // Changes of the clipboard's owner seen so far.
    qint64 changeCount() const { return changeCount_.load(); }
    // Whether a program held the clipboard at the last change.
    bool hasOwner() const { return hasOwner_.load(); }

    void setPlan(ClipboardReadingPlan plan);
    // Takes the selection with `offer`; waits for the X server's word, never for another
    // program. False when the selection could not be taken.
    bool own(Selection selection, std::shared_ptr<const ClipboardOffer> offer, int timeoutMs = 1000);
    // Takes the clipboard with `offer` only while nobody took it since its last owner went:
    // the request bears the time the owner went, which the X server refuses once another
    // program took the clipboard after it. False when it was taken meanwhile.
    bool ownVacated(std::shared_ptr<const ClipboardOffer> offer, int timeoutMs = 1000);
    // Gives the selection up when this program holds it.
    void clear(Selection selection);
    // Before the program goes: when it holds the clipboard and the desktop has a clipboard
    // manager, asks the manager to keep what it holds (SAVE_TARGETS) and answers its requests
    // until it says it has, or `timeoutMs` have passed. Whether the manager kept it.
    bool handOver(int timeoutMs);

private:
    using Command = std::function<void()>;

    bool connect();
    void run();
    void post(Command command);
    bool answerOnThread(std::function<bool()> question, int timeoutMs);
    void runCommands();
    void waitForWork();
    void handle(xcb_generic_event_t* event);
    void handleOwnerChange(uint32_t owner, uint32_t subtype, uint32_t time, uint32_t eventTime);
    void startReading(uint32_t time);
    void deliver(const ClipboardContents& contents);
    void handleTime();
    bool takeSelection(uint32_t selection, std::shared_ptr<const ClipboardOffer> offer,
                       std::optional<uint32_t> at = std::nullopt);
    bool takeVacatedClipboard(std::shared_ptr<const ClipboardOffer> offer);
    void startHandOver(std::shared_ptr<std::promise<bool>> kept);
    bool finishesHandOver(const xcb_selection_notify_event_t& event);
    uint32_t serverTime();
    uint32_t atomOf(Selection selection);
    xcb_generic_event_t* nextEvent();

    Hooks hooks_;
    xcb_connection_t* connection_ = nullptr;
    std::unique_ptr<XcbAtomNames> atoms_;
    std::unique_ptr<SelectionServer> server_;
    std::unique_ptr<SelectionReader> reader_;
    uint32_t root_ = 0;
    uint32_t window_ = 0;
    uint32_t clipboard_ = 0;
    uint8_t xfixesEvent_ = 0;
    int wake_ = -1;
    bool stopping_ = false;
    ClipboardReadingPlan plan_;
    std::shared_ptr<std::promise<bool>> handOver_;
    // When the clipboard's last owner went, leaving it to nobody; none while a program holds it.
    std::optional<uint32_t> vacatedAt_;
    // Events read while waiting for one in particular, handled before any newer one.
    std::deque<xcb_generic_event_t*> held_;

    std::mutex commandsMutex_;
    std::vector<Command> commands_;
    std::atomic<qint64> changeCount_{0};
    std::atomic<bool> hasOwner_{false};
    std::thread thread_;
};

} // namespace quillane
