/*
 * Draws a note card in layers, back to front: the tinted paper, the rows inside a scrolling
 * viewport, the chevrons, then the recording strip and the footer. The arrangement from
 * NoteCardLayout sets the paper's height and the rows, and the other bands are stacked from the
 * viewport's bottom edge. Nothing is kept between calls: scroll, playback and reminder state come
 * in with each paint through State. Rows and marks take their colours from ink and sheetUnder, so
 * one tint decides the look of the whole card.
 */
#include "lineui/NoteCardFace.h"

#include "core/Localization.h"
#include "core/PaperSheet.h"
#include "uikit/LinePalette.h"
#include "lineui/NoteFooter.h"
#include "lineui/NoteInlineText.h"
#include "lineui/NoteRecordingStrip.h"
#include "uikit/Symbol.h"
#include "core/VuxTokens.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace quillane {

namespace {

constexpr double rowPadding = 10;
constexpr double markerWidth = 20;
constexpr double markerGap = 5;
constexpr double cornerRadius = 16;

} // namespace

// A tint brings its own fixed dark ink, so `dark` matters here only for plain paper.
QColor NoteCardFace::ink(std::optional<NoteTint> tint, bool dark) {
    return tint ? QColor::fromRgbF(0.16f, 0.15f, 0.14f) : LinePalette::primary(dark);
}

QColor NoteCardFace::sheetUnder(std::optional<NoteTint> tint, bool dark) {
    return PaperSheet(tint).colour(dark);
}

// The bottom margin lies under the footer. An arrangement 200 high without a recording leaves 200
// - 26 - 18 - 10 = 146 for the rows; a recording takes 28 more and leaves 118. The result can be
// negative for a very low arrangement, so paint clamps it before use.
double NoteCardFace::viewportHeight(const Note& note, const NoteCardLayout::Arrangement& arrangement) {
    const double recordingSpace = note.recording ? NoteRecordingStrip::height : 0;
    return arrangement.height - topMargin - recordingSpace - NoteFooter::height - bottomMargin;
}

bool NoteCardFace::allDone(const Note& note) { return NoteCardLayout::arrange(note).allDone; }

// A card whose payload is not a note draws nothing, and the painter is left untouched.
void NoteCardFace::paint(QPainter& painter, const Tolped& card, const QRectF& frame, bool dark, const State& state) {
    const Payload::NoteCase* noteCase = card.payload.asNote();
    if (!noteCase)
        return;
    const Note& note = noteCase->note;
    const NoteCardLayout::Arrangement arrangement = NoteCardLayout::arrange(note);
    // Only the frame's position and width count here; the paper's height comes from the
    // arrangement.
    const QRectF paper(frame.left() + paperInset, frame.top() + paperInset, frame.width() - 2 * paperInset,
                       arrangement.height);
    // The scroll is capped at the hidden height, so one kept from a longer text cannot run past
    // the end: a full height of 300 in a card of 200 gives an overflow of 100, and a stored scroll
    // of 130 is drawn as 100.
    const double overflow = std::max(arrangement.fullHeight - arrangement.height, 0.0);
    const double offset = std::min(state.scroll, overflow);

    painter.save();
    // Multiplied into the present opacity so that a fade set by the caller still holds: 0.5 on a
    // done card becomes 0.275.
    painter.setOpacity(painter.opacity() * (arrangement.allDone ? doneOpacity : 1.0));
    QPainterPath shape;
    shape.addRoundedRect(paper, cornerRadius, cornerRadius);
    painter.setClipPath(shape, Qt::IntersectClip);
    PaperSheet(note.tint).paint(painter, paper, dark);

    const QRectF viewport(paper.left(), paper.top() + topMargin, paper.width(),
                          std::max(0.0, viewportHeight(note, arrangement)));
    paintRows(painter, note, arrangement, viewport, offset, dark);
    // Half a unit of slack keeps rounding from showing a chevron when practically nothing is
    // hidden. The 13-high capsule reaches from 9 above the viewport's top to 4 below it, so it has
    // to be drawn after the rows.
    if (offset > 0.5)
        paintChevron(painter, QPointF(viewport.center().x(), viewport.top() - 9 + 6.5), true, note.tint, dark);
    if (overflow - 0.5 > offset)
        paintChevron(painter, QPointF(viewport.center().x(), viewport.bottom() + 9 - 6.5), false, note.tint, dark);

    const QColor noteInk = ink(note.tint, dark);
    double y = viewport.bottom();
    if (note.recording) {
        NoteRecordingStrip(*note.recording, noteInk, state.playingName, state.playedBars)
            .paint(painter, QRectF(paper.left(), y, paper.width(), NoteRecordingStrip::height), dark);
        y += NoteRecordingStrip::height;
    }
    NoteFooter(note, card.origin.noteCaption(), state.ringing, state.reminderCaption, noteInk)
        .paint(painter, QRectF(paper.left(), y, paper.width(), NoteFooter::height), dark);
    painter.restore();
}

void NoteCardFace::paintRows(QPainter& painter, const Note& note, const NoteCardLayout::Arrangement& arrangement,
                             const QRectF& viewport, double offset, bool dark) {
    painter.save();
    painter.setClipRect(viewport, Qt::IntersectClip);
    // The rows start above the viewport by the scroll and are cut by its clip. y moves on for
    // skipped rows too, or the later ones would slide up.
    double y = viewport.top() - offset;
    for (const NoteCardLayout::Row& row : arrangement.rows) {
        const QRectF box(viewport.left() + rowPadding, y, viewport.width() - 2 * rowPadding, row.rect.height());
        if (box.bottom() > viewport.top() && box.top() < viewport.bottom())
            paintRow(painter, row, arrangement.items.value(row.index), box, note.tint, dark);
        y += row.rect.height();
    }
    painter.restore();
}

void NoteCardFace::paintRow(QPainter& painter, const NoteCardLayout::Row& row, const NoteItem& item,
                            const QRectF& box, std::optional<NoteTint> tint, bool dark) {
    const QColor noteInk = ink(tint, dark);
    double textLeft = box.left();
    // Box, number and bullet exclude each other in this order. Any of them moves the text right by
    // 20 + 5; a row without one starts at the left edge.
    if (row.box || row.number || row.bullet) {
        const QRectF marker(box.left(), box.top(), markerWidth, box.height());
        if (row.box) {
            paintBox(painter, QRectF(marker.center() - QPointF(4.75, 4.75), QSizeF(9.5, 9.5)), item.isTodo() && item.done,
                     tint, dark);
        } else if (row.number) {
            painter.setFont(Vux::systemFont(10, QFont::Medium));
            painter.setPen(Vux::faded(noteInk, 0.7));
            // The pattern goes through localization before the number is put in, so a translation
            // may change what stands around it; 3 gives "3." in the plain pattern.
            const QString number = Localization::string(QStringLiteral("%lld."))
                                       .replace(QStringLiteral("%lld"), QString::number(*row.number));
            painter.drawText(marker, Qt::AlignCenter | Qt::TextSingleLine, number);
        } else {
            QPainterPath dot;
            dot.addEllipse(marker.center(), 1.5, 1.5);
            painter.fillPath(dot, Vux::faded(noteInk, 0.7));
        }
        textLeft += markerWidth + markerGap;
    }
    const bool done = item.isTodo() && item.done;
    NoteInlineText::paint(painter, NoteInlineText::pieces(item.text),
                          QRectF(textLeft, box.top(), box.right() - textLeft, box.height()),
                          Vux::systemFont(12, QFont::Normal), row.lines, done ? Vux::faded(noteInk, 0.45) : noteInk, done);
}

void NoteCardFace::paintBox(QPainter& painter, const QRectF& box, bool done, std::optional<NoteTint> tint, bool dark) {
    const QColor line = Vux::faded(ink(tint, dark), 0.45);
    QPainterPath shape;
    shape.addRoundedRect(box, 2.5, 2.5);
    if (done)
        painter.fillPath(shape, line);
    QPainterPath border;
    // Inset by half the pen's width, so the stroke stays inside the box.
    border.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.strokePath(border, QPen(line, 1));
    if (done)
        Symbol::paint(painter, QStringLiteral("checkmark"),
                      QRectF(box.center() - QPointF(3.25, 3.25), QSizeF(6.5, 6.5)), sheetUnder(tint, dark));
}

// y grows downwards, so a lift of -1 puts the tip 1.5 above the centre and both ends 1.5 below it.
// The ground in the paper's colour hides the row text beneath.
void NoteCardFace::paintChevron(QPainter& painter, QPointF centre, bool up, std::optional<NoteTint> tint, bool dark) {
    const QRectF capsule(centre - QPointF(9, 6.5), QSizeF(18, 13));
    QPainterPath ground;
    ground.addRoundedRect(capsule, 6.5, 6.5);
    painter.fillPath(ground, sheetUnder(tint, dark));
    const double lift = up ? -1 : 1;
    QPainterPath chevron;
    chevron.moveTo(centre + QPointF(-3, 1.5 * -lift));
    chevron.lineTo(centre + QPointF(0, 1.5 * lift));
    chevron.lineTo(centre + QPointF(3, 1.5 * -lift));
    painter.strokePath(chevron, QPen(Vux::faded(ink(tint, dark), 0.45), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace quillane
