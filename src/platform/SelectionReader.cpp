/*
 * Fills one ClipboardContents from a selection's owner, as a state machine moved on by X events
 * and by the clock. start() asks for TARGETS, readTargets() sorts the answer into types, and
 * askNextType() lets the plan choose the next type from what has been gathered so far. A chosen
 * type ends in keep(), drop() or a timeout, which lead back to askNextType() or to finish().
 * stage_ decides which events count, while askedTarget_, property_ and wanted_ describe the one
 * request in flight, so start() must come before any event is handed in.
 */
#include "platform/SelectionReader.h"

#include "platform/QtXcb.h"
#include "platform/XcbAtomNames.h"

#include <xcb/xcb.h>

namespace quillane {

namespace {

// The most targets an owner's list is read for; the rest name nothing a card is made of.
constexpr uint32_t maxTargets = 1024;
// Each read of a change answers in a property of its own, so that what a slow owner writes
// late into one never lands in the next.
constexpr int propertyNames = 16;

// The targets text is read under, the best first.
const QList<QByteArray> textTargets{"text/plain;charset=utf-8", "UTF8_STRING", "text/plain",
                                    "STRING", "TEXT"};

// These types mark numbers or ids even when the owner sends them as 8-bit data, so isFitFor()
// turns them down whatever their format.
bool isNumberKind(uint32_t type) {
    return type == XCB_ATOM_INTEGER || type == XCB_ATOM_ATOM || type == XCB_ATOM_CARDINAL ||
           type == XCB_ATOM_WINDOW || type == XCB_ATOM_PIXMAP || type == XCB_ATOM_DRAWABLE ||
           type == XCB_ATOM_BITMAP;
}

} // namespace

SelectionReader::SelectionReader(xcb_connection_t* connection, uint32_t root, XcbAtomNames& atoms,
                                 uint32_t selection, uint32_t time, ClipboardContents start,
                                 ClipboardReadingPlan plan, Limits limits)
    : connection_(connection), root_(root), atoms_(atoms), selection_(selection), time_(time),
      plan_(std::move(plan)), limits_(limits), contents_(std::move(start)) {}

// window_ is still 0 when start() never ran, and then there is nothing to destroy.
SelectionReader::~SelectionReader() {
    if (window_) {
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }
}

void SelectionReader::start() {
    wholeDeadline_ = Clock::now() + limits_.whole;
    window_ = xcb_generate_id(connection_);
    // Without this mask the window would hear nothing of new property values, and a transfer in
    // pieces would never move past its first step.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    stage_ = Stage::targets;
    ask(atoms_.atom("TARGETS"));
}

void SelectionReader::ask(uint32_t target) {
    askedTarget_ = target;
    // The number runs from 0 to 15 and starts over: the 17th request, with asked_ at 16, uses name
    // 0 again.
    property_ = atoms_.atom("QUILLANE_SELECTION_" + QByteArray::number(asked_++ % propertyNames));
    xcb_convert_selection(connection_, window_, selection_, target, property_, time_);
    xcb_flush(connection_);
    answerDeadline_ = Clock::now() + limits_.perAnswer;
}

void SelectionReader::onSelectionNotify(const xcb_selection_notify_event_t& event) {
    // An answer that comes after its request timed out names the older target, and is passed over
    // here once another target has been asked for.
    if (event.requestor != window_ || event.selection != selection_ || event.target != askedTarget_)
        return;
    if (stage_ == Stage::targets) {
        readTargets(event.property);
    } else if (stage_ == Stage::data) {
        if (event.property == XCB_ATOM_NONE)
            drop(contents_.refused);
        else
            readData(event.property);
    }
}

void SelectionReader::readTargets(uint32_t property) {
    // A refusal (None) becomes an empty head with format 0, so the check below handles it together
    // with a malformed list. Without targets there is nothing to choose from, and the reading
    // ends.
    const PropertyHead found = property == XCB_ATOM_NONE ? PropertyHead{} : head(property);
    if (found.format != 32 || (found.type != XCB_ATOM_ATOM && found.type != atoms_.atom("TARGETS"))) {
        contents_.refused.append(QStringLiteral("TARGETS"));
        finish();
        return;
    }
    const QByteArray list = take(property, std::min<qint64>(found.bytes, maxTargets * 4));
    QList<uint32_t> targets;
    // An incomplete entry at the end is left out: 10 bytes give two targets.
    for (qsizetype at = 0; at + 4 <= list.size(); at += 4)
        targets.append(*reinterpret_cast<const uint32_t*>(list.constData() + at));
    const QList<QByteArray> names = atoms_.names(targets);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const QString type = ClipboardContents::typeForTarget(names.at(i));
        if (type.isEmpty())
            continue;
        if (!contents_.types.contains(type))
            contents_.types.append(type);
        // Several targets can stand for one type. All are kept, in the owner's order, for
        // rawTarget() to choose from.
        targetsOf_[type].append(targets.at(i));
        // Plain text offered only with its character set named is plain text all the same.
        if (type.compare(QLatin1String("text/plain;charset=utf-8"), Qt::CaseInsensitive) == 0) {
            if (!contents_.types.contains(ClipboardContents::textType))
                contents_.types.append(ClipboardContents::textType);
            targetsOf_[ClipboardContents::textType].append(targets.at(i));
        }
    }
    askNextType();
}

// The reading ends when there is no plan, when the plan wants no more, or when it names a type
// that was not offered. A type already asked for ends it too, so a plan that repeats itself cannot
// loop forever.
void SelectionReader::askNextType() {
    const std::optional<WantedType> next = plan_ ? plan_(contents_) : std::nullopt;
    const uint32_t target = next ? rawTarget(next->type) : XCB_ATOM_NONE;
    if (!next || target == XCB_ATOM_NONE || contents_.wasAskedFor(next->type)) {
        finish();
        return;
    }
    wanted_ = *next;
    stage_ = Stage::data;
    ask(target);
}

uint32_t SelectionReader::rawTarget(const QString& type) const {
    const QList<uint32_t> offered = targetsOf_.value(type);
    if (offered.isEmpty())
        return XCB_ATOM_NONE;
    if (type != ClipboardContents::textType)
        return offered.first();
    // Our order wins over the owner's: with STRING offered before UTF8_STRING, the outer loop
    // reaches UTF8_STRING first and returns it. Text offered only under other names falls through
    // to the owner's first.
    for (const QByteArray& name : textTargets)
        for (const uint32_t target : offered)
            if (atoms_.name(target) == name)
                return target;
    return offered.first();
}

void SelectionReader::readData(uint32_t property) {
    const PropertyHead found = head(property);
    if (found.type == XCB_ATOM_NONE) { // answered, and the answer deleted before we came
        drop(contents_.refused);
        return;
    }
    // This comes before the checks of size and kind, because an INCR property holds a 32-bit
    // length and not the data, and would be refused as a number.
    if (found.type == atoms_.atom("INCR")) {
        // In pieces: the whole length comes first, and a transfer longer than the plan allows
        // is never started (it starts when we delete the property).
        const QByteArray length = take(property, 4, true);
        // A length that cannot be read counts as 0, and the transfer goes ahead; readPiece() still
        // holds the running total to the limit.
        const qint64 announced = length.size() == 4 ? *reinterpret_cast<const uint32_t*>(length.constData()) : 0;
        if (announced > wanted_.maxBytes) {
            drop(contents_.overSize, announced);
            return;
        }
        // A transfer that was dropped or timed out leaves its pieces behind, and they must not end
        // up in front of this one's.
        pieces_.clear();
        piecesType_ = 0;
        stage_ = Stage::pieces;
        xcb_delete_property(connection_, window_, property);
        xcb_flush(connection_);
        answerDeadline_ = Clock::now() + limits_.perAnswer;
        return;
    }
    // Data of exactly maxBytes is still taken. The size is known from the head alone, so data over
    // the limit is never fetched.
    if (found.bytes > wanted_.maxBytes) {
        xcb_delete_property(connection_, window_, property);
        drop(contents_.overSize, found.bytes);
        return;
    }
    if (!isFitFor(wanted_.type, found)) {
        xcb_delete_property(connection_, window_, property);
        drop(contents_.refused, found.bytes);
        return;
    }
    keep(take(property, found.bytes), found.type);
}

void SelectionReader::onPropertyNotify(const xcb_property_notify_event_t& event) {
    // Our own deletions raise events on this window too, hence the check for a new value. The one
    // for the INCR property itself came before its SelectionNotify, while stage_ was still data.
    if (stage_ != Stage::pieces || event.window != window_ || event.atom != property_ ||
        event.state != XCB_PROPERTY_NEW_VALUE)
        return;
    readPiece();
}

void SelectionReader::readPiece() {
    const PropertyHead found = head(property_);
    if (found.type == XCB_ATOM_NONE)
        return;
    // The total is checked before the piece is fetched: with a limit of 100, 60 bytes held and a
    // piece of 50, the type is dropped with size 110. The piece stays undeleted, so the owner is
    // not asked for another.
    if (pieces_.size() + found.bytes > wanted_.maxBytes) {
        drop(contents_.overSize, pieces_.size() + found.bytes);
        return;
    }
    if (!isFitFor(wanted_.type, found)) {
        drop(contents_.refused, pieces_.size() + found.bytes);
        return;
    }
    piecesType_ = found.type;
    // Taking the piece deletes the property, which is the owner's signal to send the next one.
    const QByteArray piece = take(property_, found.bytes);
    answerDeadline_ = Clock::now() + limits_.perAnswer;
    // An empty piece is the end of the transfer; any other restarts the wait for the next.
    if (!piece.isEmpty()) {
        pieces_ += piece;
        return;
    }
    keep(std::exchange(pieces_, {}), piecesType_);
}

// Asks for zero bytes, so the reply carries only type and format, and bytes_after is the whole
// size. A failed request looks like a property that does not exist: type None.
SelectionReader::PropertyHead SelectionReader::head(uint32_t property) {
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window_, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        nullptr));
    if (!reply)
        return {};
    return {reply->type, reply->format, qint64(reply->bytes_after)};
}

// The property's first `bytes`; the property is deleted unless `keepIt`.
QByteArray SelectionReader::take(uint32_t property, qint64 bytes, bool keepIt) {
    // The protocol counts lengths in units of four bytes, so 5 bytes are asked for as 2 units, and
    // the result is cut back to 5 below.
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, keepIt ? 0 : 1, window_, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         uint32_t((bytes + 3) / 4)),
        nullptr));
    xcb_flush(connection_);
    if (!reply)
        return {};
    const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return QByteArray(value, std::min<qint64>(bytes, xcb_get_property_value_length(reply.get())));
}

// Text must come as text, and anything else as bytes: never a number or an atom list.
bool SelectionReader::isFitFor(const QString& type, const PropertyHead& head) {
    if (head.format != 8 || isNumberKind(head.type))
        return false;
    if (type != ClipboardContents::textType)
        return true;
    const QByteArray kind = atoms_.name(head.type);
    return kind == "UTF8_STRING" || kind == "STRING" || kind == "TEXT" || kind == "C_STRING" ||
           kind.startsWith("text/");
}

void SelectionReader::keep(QByteArray data, uint32_t sentAs) {
    // The size is the one sent, taken before the conversion below: a single Latin-1 byte 0xE9
    // counts as 1 here but is stored as two bytes of UTF-8.
    contents_.sizes.insert(wanted_.type, data.size());
    if (wanted_.type == ClipboardContents::textType &&
        (sentAs == XCB_ATOM_STRING || atoms_.name(askedTarget_) == "STRING"))
        data = QString::fromLatin1(data).toUtf8();
    contents_.data.insert(wanted_.type, data);
    askNextType();
}

// `why` is one of the lists in contents_. A negative size means that it is not known, and none is
// recorded; 0 is a real size.
void SelectionReader::drop(QStringList& why, qint64 size) {
    why.append(wanted_.type);
    if (size >= 0)
        contents_.sizes.insert(wanted_.type, size);
    // Whatever of it is still on its way goes to a property nobody reads again.
    askNextType();
}

// May be called at any moment: it does nothing until a deadline has been reached. One late answer
// costs only its own type and the plan goes on, but once the whole time is over the reading ends
// with what it has.
void SelectionReader::onTime(Clock::time_point now) {
    if (stage_ == Stage::done)
        return;
    const bool wholeOver = now >= wholeDeadline_;
    if (!wholeOver && now < answerDeadline_)
        return;
    if (stage_ == Stage::targets) {
        contents_.unanswered.append(QStringLiteral("TARGETS"));
        finish();
        return;
    }
    contents_.unanswered.append(wanted_.type);
    if (wholeOver)
        finish();
    else
        askNextType();
}

void SelectionReader::finish() { stage_ = Stage::done; }

} // namespace quillane
