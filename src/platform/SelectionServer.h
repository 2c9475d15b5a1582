#pragma once

#include "platform/ClipboardOffer.h"

#include <QHash>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;
struct xcb_selection_request_event_t;
struct xcb_property_notify_event_t;

namespace quillane {

class XcbAtomNames;

// Answers other programs' requests for what this program holds on the selections it owns,
// as the X selection protocol asks: the targets, the time it took the selection, each
// target's data, several at once (MULTIPLE), and long data in pieces (INCR), each piece when
// the requestor has taken the last. A requestor that stops taking pieces is dropped after
// `stallLimit`.
class SelectionServer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr qsizetype pieceBytes = 256 * 1024;
    static constexpr std::chrono::milliseconds stallLimit{5000};

    SelectionServer(xcb_connection_t* connection, uint32_t window, XcbAtomNames& atoms);

    // From `since` (a server time) on, `offer` answers requests for `selection`.
    void own(uint32_t selection, std::shared_ptr<const ClipboardOffer> offer, uint32_t since);
    void disown(uint32_t selection);
    std::shared_ptr<const ClipboardOffer> offer(uint32_t selection) const;

    void answer(const xcb_selection_request_event_t& request);
    // A requestor took a piece; true when the event was one of ours.
    bool onPropertyNotify(const xcb_property_notify_event_t& event);
    void expire(Clock::time_point now);
    std::optional<Clock::time_point> nextDeadline() const;

private:
    struct Owned {
        std::shared_ptr<const ClipboardOffer> offer;
        uint32_t since = 0;
    };
    struct Transfer {
        uint32_t requestor = 0;
        uint32_t property = 0;
        uint32_t type = 0;
        QByteArray data;
        qsizetype sent = 0;
        Clock::time_point deadline;
    };

    // The property the answer went to, or 0 when there is none.
    uint32_t send(const Owned& owned, uint32_t target, uint32_t requestor, uint32_t property,
                  bool inPieces);
    uint32_t sendTargets(const Owned& owned, uint32_t requestor, uint32_t property);
    uint32_t startTransfer(const ClipboardOffer::Target& target, uint32_t requestor,
                           uint32_t property);
    uint32_t answerMultiple(const Owned& owned, uint32_t requestor, uint32_t property);
    void notify(const xcb_selection_request_event_t& request, uint32_t property);
    void stopWatching(uint32_t requestor);

    xcb_connection_t* connection_;
    uint32_t window_;
    XcbAtomNames& atoms_;
    QHash<uint32_t, Owned> owned_;
    std::vector<Transfer> transfers_;
};

} // namespace quillane
