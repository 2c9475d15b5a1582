/*
 * Serves the selections this program owns by writing data into properties on the requestors'
 * windows and then telling them with a SelectionNotify. answer() checks the request against
 * owned_, send() or answerMultiple() fills the property, and notify() reports where the answer
 * went, or None for a refusal. Data too long for one property goes into transfers_, which outlives
 * the request: onPropertyNotify() sends a piece whenever the last was deleted, and expire() drops
 * requestors that stall. The caller has to pass in the property events and call expire() by
 * nextDeadline(), or transfers stand still and are never cleared away.
 */
#include "platform/SelectionServer.h"

#include "platform/QtXcb.h"
#include "platform/XcbAtomNames.h"

#include <algorithm>
#include <xcb/xcb.h>

namespace quillane {

namespace {

// Server times wrap around; a time is earlier when it lies less than half the clock behind.
bool earlier(uint32_t time, uint32_t than) { return int32_t(time - than) < 0; }

} // namespace

SelectionServer::SelectionServer(xcb_connection_t* connection, uint32_t window, XcbAtomNames& atoms)
    : connection_(connection), window_(window), atoms_(atoms) {}

// Owning a selection again replaces both the offer and its time, so requests dated before the new
// `since` are refused from then on.
void SelectionServer::own(uint32_t selection, std::shared_ptr<const ClipboardOffer> offer,
                          uint32_t since) {
    owned_.insert(selection, {std::move(offer), since});
}

// Transfers already begun go on, since they hold their data themselves.
void SelectionServer::disown(uint32_t selection) { owned_.remove(selection); }

std::shared_ptr<const ClipboardOffer> SelectionServer::offer(uint32_t selection) const {
    const auto found = owned_.constFind(selection);
    return found == owned_.cend() ? nullptr : found->offer;
}

void SelectionServer::answer(const xcb_selection_request_event_t& request) {
    // Times are compared across the wrap: a request at 0xFFFFFFF0 against a `since` of 0x10
    // differs by -32 as a signed number, so it is earlier and refused. XCB_CURRENT_TIME carries no
    // real time and skips that comparison.
    const auto found = owned_.constFind(request.selection);
    // Refused: a selection we do not hold, or a request made before we held it.
    if (found == owned_.cend() || request.owner != window_ ||
        (request.time != XCB_CURRENT_TIME && earlier(request.time, found->since))) {
        notify(request, XCB_ATOM_NONE);
        return;
    }
    // An old client names no property: the target is the property.
    const uint32_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
    uint32_t answered = XCB_ATOM_NONE;
    // MULTIPLE reads its list from the property the request names, so here the target cannot stand
    // in for a missing one.
    if (request.target == atoms_.atom("MULTIPLE"))
        answered = request.property == XCB_ATOM_NONE
                       ? XCB_ATOM_NONE
                       : answerMultiple(*found, request.requestor, request.property);
    else
        answered = send(*found, request.target, request.requestor, property, true);
    // The notice goes out last, because the requestor may read the property as soon as it arrives.
    notify(request, answered);
}

// `inPieces` is false for the pairs of a MULTIPLE request: there, data longer than pieceBytes is
// refused instead of sent as INCR.
uint32_t SelectionServer::send(const Owned& owned, uint32_t target, uint32_t requestor,
                               uint32_t property, bool inPieces) {
    if (target == atoms_.atom("TARGETS"))
        return sendTargets(owned, requestor, property);
    if (target == atoms_.atom("TIMESTAMP")) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property,
                            XCB_ATOM_INTEGER, 32, 1, &owned.since);
        return property;
    }
    // The offer is searched by name, so the requestor's atom is turned back into its name first.
    const ClipboardOffer::Target* offered = owned.offer->find(atoms_.name(target));
    if (!offered)
        return XCB_ATOM_NONE;
    // Exactly 262144 bytes still go in one property; one byte more starts a transfer.
    if (offered->data.size() > pieceBytes)
        return inPieces ? startTransfer(*offered, requestor, property) : XCB_ATOM_NONE;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property,
                        atoms_.atom(offered->type), 8, uint32_t(offered->data.size()),
                        offered->data.constData());
    return property;
}

uint32_t SelectionServer::sendTargets(const Owned& owned, uint32_t requestor, uint32_t property) {
    // These three are answered by the server itself and are not part of the offer, so they are
    // added to the list here.
    std::vector<uint32_t> targets{atoms_.atom("TARGETS"), atoms_.atom("TIMESTAMP"),
                                  atoms_.atom("MULTIPLE")};
    for (const ClipboardOffer::Target& target : owned.offer->targets())
        targets.push_back(atoms_.atom(target.name));
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                        uint32_t(targets.size()), targets.data());
    return property;
}

uint32_t SelectionServer::startTransfer(const ClipboardOffer::Target& target, uint32_t requestor,
                                        uint32_t property) {
    // We must be watching the requestor's window before the INCR property appears on it: its
    // deletion starts the transfer, and a deletion we did not hear of would leave both sides
    // waiting.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &mask);
    const uint32_t length = uint32_t(target.data.size());
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property,
                        atoms_.atom("INCR"), 32, 1, &length);
    // A new request to the same property replaces a transfer left unfinished.
    std::erase_if(transfers_, [&](const Transfer& transfer) {
        return transfer.requestor == requestor && transfer.property == property;
    });
    // The transfer keeps its own QByteArray, so the offer may be replaced or disowned while pieces
    // are still going out. Nothing is sent yet: `sent` is 0 until the requestor deletes the INCR
    // property.
    transfers_.push_back({requestor, property, atoms_.atom(target.type), target.data, 0,
                          Clock::now() + stallLimit});
    return property;
}

uint32_t SelectionServer::answerMultiple(const Owned& owned, uint32_t requestor, uint32_t property) {
    // The requestor's property holds pairs of target and property; a pair that cannot be
    // answered gets None for its property, and the list is written back.
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, requestor, property, XCB_GET_PROPERTY_TYPE_ANY,
                                      0, 4096),
        nullptr));
    // A property that does not exist comes back with format 0 and is refused here along with lists
    // of the wrong format.
    if (!reply || reply->format != 32)
        return XCB_ATOM_NONE;
    const auto* words = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    std::vector<uint32_t> pairs(words, words + xcb_get_property_value_length(reply.get()) / 4);
    // Clearing the lowest bit drops a target left without its property: 5 words become 4, and
    // pairs[i + 1] below stays in range.
    pairs.resize(pairs.size() & ~size_t(1));
    bool rewrite = false;
    // Pairs are answered one by one, and one that fails does not stop the others.
    for (size_t i = 0; i < pairs.size(); i += 2) {
        const bool answered = pairs[i] != XCB_ATOM_NONE && pairs[i + 1] != XCB_ATOM_NONE &&
                              send(owned, pairs[i], requestor, pairs[i + 1], false) != XCB_ATOM_NONE;
        if (!answered) {
            pairs[i + 1] = XCB_ATOM_NONE;
            rewrite = true;
        }
    }
    // The list keeps the type it came with. When all the pairs were answered it is already right
    // and is left alone.
    if (rewrite)
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, reply->type, 32,
                            uint32_t(pairs.size()), pairs.data());
    return property;
}

// The request's own time, selection and target are sent back, so that the requestor can tell which
// of its requests this answers.
void SelectionServer::notify(const xcb_selection_request_event_t& request, uint32_t property) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(connection_);
}

bool SelectionServer::onPropertyNotify(const xcb_property_notify_event_t& event) {
    // Our own writes to a requestor's window raise events as well, with the state for a new value;
    // only a deletion asks for more.
    if (event.state != XCB_PROPERTY_DELETE)
        return false;
    const auto found = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
        return t.requestor == event.window && t.property == event.atom;
    });
    if (found == transfers_.end())
        return false;
    // The requestor took the last piece: the next one, or an empty one to say that was all.
    const qsizetype piece = std::min(pieceBytes, found->data.size() - found->sent);
    // 614400 bytes go out as 262144, 262144 and 90112, and the next deletion is answered with 0
    // bytes, which ends the transfer.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, found->requestor, found->property,
                        found->type, 8, uint32_t(piece), found->data.constData() + found->sent);
    found->sent += piece;
    found->deadline = Clock::now() + stallLimit;
    if (piece == 0) {
        // Copied first, because erasing the transfer makes `found` invalid. stopWatching() has to
        // come after the erase, or it would still count this transfer.
        const uint32_t requestor = found->requestor;
        transfers_.erase(found);
        stopWatching(requestor);
    }
    xcb_flush(connection_);
    return true;
}

void SelectionServer::expire(Clock::time_point now) {
    // The requestors are gathered here and looked at only after the erase, since stopWatching()
    // goes by the transfers that remain. One that lost two transfers is listed twice, which merely
    // sets the same mask again.
    std::vector<uint32_t> dropped;
    std::erase_if(transfers_, [&](const Transfer& transfer) {
        if (transfer.deadline > now)
            return false;
        dropped.push_back(transfer.requestor);
        return true;
    });
    for (const uint32_t requestor : dropped)
        stopWatching(requestor);
}

// Empty when no transfer is under way, so the caller has nothing to wait for.
std::optional<SelectionServer::Clock::time_point> SelectionServer::nextDeadline() const {
    std::optional<Clock::time_point> next;
    for (const Transfer& transfer : transfers_)
        if (!next || transfer.deadline < *next)
            next = transfer.deadline;
    return next;
}

void SelectionServer::stopWatching(uint32_t requestor) {
    // One window can have several transfers to different properties, and clearing the mask early
    // would stall the others.
    const bool stillSending = std::any_of(transfers_.begin(), transfers_.end(),
                                          [&](const Transfer& t) { return t.requestor == requestor; });
    if (stillSending)
        return;
    const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &none);
    xcb_flush(connection_);
}

} // namespace quillane
