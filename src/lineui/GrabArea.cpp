/*
 * Fills a GrabView with one card's data and with closures that turn its gestures into calls on the
 * line or the card services. The closures keep the id or a copy of the item as it was, so
 * configure must run again whenever the item changes. They hold plain pointers to the line, the
 * services and the view, which must outlive them. The drag source is copied at configure time too,
 * so setDragSource has to come first.
 */
#include "lineui/GrabArea.h"

#include "core/CallIfSet.h"
#include "core/QuillaneLog.h"
#include "lineui/CardDrag.h"
#include "lineui/DragRefusal.h"
#include "lineui/GrabView.h"

#include "core/PayloadCard.h"

#include <algorithm>

namespace quillane {

namespace {

QString idString(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

GrabArea::GrabArea(Line& line, const CardServices& services) : line_(line), services_(services) {}

void GrabArea::configure(GrabView& view, const Tolped& item, double noteScroll,
                         std::function<void(double)> setNoteScroll) const {
    view.payload = item.payload;
    view.cardSize = PayloadCard::outerSize(item);
    // The view may have been configured before, so the note fields are emptied first; a card that
    // is no note then has no rows, no scrolling and no recording.
    view.noteRows.clear();
    view.noteScrollMax = 0;
    view.paperHeight = 0;
    view.hasRecording = false;
    if (const Payload::NoteCase* note = item.payload.asNote()) {
        const NoteCardLayout::Arrangement arrangement = NoteCardLayout::arrange(note->note);
        view.noteRows = arrangement.rows;
        view.noteScrollMax = std::max(arrangement.fullHeight - arrangement.height, 0.0);
        view.paperHeight = arrangement.height;
        view.hasRecording = note->note.recording.has_value();
    }
    // An offset stored for a longer note is pulled back: 80 with a new maximum of 30 gives 30. The
    // stored value itself changes only at the next scroll.
    view.noteScrollOffset = std::min(view.noteScrollMax, noteScroll);
    view.onNoteScroll = std::move(setNoteScroll);

    // Locals are captured instead of members, since naming line_ in a closure would capture this
    // and tie the closure to the GrabArea's own lifetime.
    Line* line = &line_;
    const QUuid id = item.id;
    const bool isNote = item.payload.kind() == Payload::Kind::note;
    const CardServices* services = &services_;
    view.onDoubleClick = [line, id, isNote] {
        QuillaneLog::write(QStringLiteral("Card double click: %1 %2")
                               .arg(isNote ? QStringLiteral("note") : QStringLiteral("card"), idString(id)));
        line->paste(id);
    };
    view.onSingleClick = [line, id] { line->copy(id); };
    view.onLongPress = [line, services, item, isNote] {
        if (!isNote)
            line->markup(item.id);
        else if (services->editNote)
            services->editNote(item);
    };
    view.onZoom = [line, services, item, isNote] {
        if (isNote) {
            callIfSet(services->editNote, item);
        } else if (services->toggleZoom) {
            services->toggleZoom(item.id, zoomAnchor(*line, item.id));
        }
    };
    view.onDiscard = [line, id] { line->discard(id, false); };
    // The source is fixed now, but the view is read when the drag begins, so the size used is the
    // one it has then.
    view.onDragBegin = [line, services, item, source = dragSource_, grab = &view](QPointF at) {
        if (!source)
            return;
        CardDrag::Hooks hooks;
        hooks.firstBlocked = services->firstBlocked;
        hooks.canOpen = [blocked = services->firstBlocked](const QUrl& url) {
            return !blocked || !blocked({url});
        };
        hooks.explain = [](const QUrl& url, CardDrag::Outcome why) { DragRefusal::show(url, why, {}); };
        // The card's area, as the pointer layer reaches beyond the card.
        const QPointF reach(GrabView::reach, GrabView::reach);
        // A 160 by 120 card gives an area of 168 by 128, and a pointer at (10, 10) becomes (14,
        // 14).
        const CardDrag::Place place{grab->cardSize + QSizeF(2 * reach.x(), 2 * reach.y()), at + reach};
        CardDrag::begin(source, *line, item, hooks, place);
    };
    view.onPressChange = [line, id](bool pressed) {
        line->setPressedID(pressed ? std::optional(id) : std::nullopt);
    };
    wireNote(view, item);
    wireRecording(view, item);
}

void GrabArea::wireNote(GrabView& view, const Tolped& item) const {
    Line* line = &line_;
    const QUuid id = item.id;
    view.onTick = [line, id](int row) { line->tick(id, row); };
    view.isRinging = [line, id] { return line->ringingNoteIDs().contains(id); };
    view.onAcknowledge = [line, id] {
        QuillaneLog::write(QStringLiteral("Reminder acknowledged: ") + idString(id));
        line->acknowledgeReminder(id);
    };
}

void GrabArea::wireRecording(GrabView& view, const Tolped& item) const {
    const Payload::NoteCase* note = item.payload.asNote();
    // Both closures get their own copy of the recording as it is now; for a card without one they
    // do nothing.
    const std::optional<Note::Recording> recording = note ? note->note.recording : std::nullopt;
    const CardServices* services = &services_;
    view.onPlayRecording = [services, recording] {
        if (recording && services->toggleRecording)
            services->toggleRecording(*recording);
    };
    view.onSeekRecording = [services, recording](double fraction) {
        if (recording && services->seekRecording)
            services->seekRecording(*recording, fraction);
    };
}

QPointF GrabArea::zoomAnchor(const Line& line, const QUuid& id) {
    const auto found = line.hitRects().constFind(id);
    if (found == line.hitRects().constEnd())
        return {0, 0};
    // The card's frame and the panel's frame both have their origin at the top-left, so
    // the card's bottom edge lies at the panel's top plus the frame's bottom.
    const QRectF panel = line.panelFrame();
    // With the panel at (100, 0) and a frame from x 200 to 360 ending at y 180, the anchor is
    // (380, 180).
    return {panel.left() + found->center().x(), panel.top() + found->bottom()};
}

} // namespace quillane
