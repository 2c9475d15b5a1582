/*
 * Draws a voice recording as a row with a play button, a wave of bars and a length label. The
 * constructor settles by name whether this take is the one playing; the button's look and the
 * played part of the wave both follow from that. The parts stand at fixed distances from the
 * strip's left edge: the button at 10 to 28, the wave at 34 to 164 and the label at 170 to 200.
 */
#include "lineui/NoteRecordingStrip.h"

#include "core/VuxTokens.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace quillane {

// An empty playingName equals no name, so nothing playing gives false.
NoteRecordingStrip::NoteRecordingStrip(const Note::Recording& recording, const QColor& ink,
                                       std::optional<QString> playingName, int playedBars)
    : recording_(recording), ink_(ink), playing_(playingName == recording.name), playedBars_(playedBars) {}

// Levels 10 to 100 spread over heights 2 to 16: 55 gives 2 + 14 * 0.5 = 9. Quieter levels keep the
// 2 that makes a bar visible, and levels outside 0 to 100 are clamped first.
double NoteRecordingStrip::barHeight(int level) {
    const double g = (std::clamp(level, 0, 100) - 10) / 90.0;
    if (g >= 1)
        return 16;
    return 2 + 14 * std::max(g, 0.0);
}

// Minutes are not turned into hours: 75 gives "1:15" and 3700 gives "61:40".
QString NoteRecordingStrip::lengthLabel(int seconds) {
    return QString::asprintf("%d:%02d", seconds / 60, seconds % 60);
}

void NoteRecordingStrip::paint(QPainter& painter, const QRectF& strip, bool dark) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(strip.left() + 9, strip.top(), strip.width() - 18, 0.5), Vux::faded(ink_, 0.12));
    const double rowTop = strip.top() + 6;
    paintButton(painter, QRectF(strip.left() + 10, rowTop + 2, 18, 14), dark);
    paintWave(painter, QRectF(strip.left() + waveLeft, rowTop, waveWidth, 16));

    painter.setFont(Vux::systemFont(9, QFont::Medium));
    painter.setPen(Vux::faded(ink_, 0.5));
    const QRectF label(strip.left() + 170, rowTop + 1.5, 30, 16);
    painter.drawText(label, Qt::AlignRight | Qt::AlignBottom, lengthLabel(recording_.seconds));
    painter.restore();
}

void NoteRecordingStrip::paintButton(QPainter& painter, const QRectF& box, bool dark) const {
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    if (playing_)
        painter.fillPath(capsule, Vux::clay());
    QPainterPath border;
    // Half the pen's 0.75 on each side, so the border stays inside the button.
    const QRectF inner = box.adjusted(0.375, 0.375, -0.375, -0.375);
    border.addRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    painter.strokePath(border, QPen(Vux::faded(ink_, 0.35), 0.75));

    const QColor glyph = playing_ ? (dark ? Vux::onClayDark() : QColor(Qt::white)) : Vux::faded(ink_, 0.75);
    const QPointF centre = box.center();
    QPainterPath shape;
    if (playing_) {
        shape.addRoundedRect(QRectF(centre.x() - 2.5, centre.y() - 3, 1.8, 6), 0.4, 0.4);
        shape.addRoundedRect(QRectF(centre.x() + 0.7, centre.y() - 3, 1.8, 6), 0.4, 0.4);
    } else {
        shape.moveTo(centre + QPointF(-2.2, -3.2));
        shape.lineTo(centre + QPointF(3.2, 0));
        shape.lineTo(centre + QPointF(-2.2, 3.2));
        shape.closeSubpath();
    }
    painter.fillPath(shape, glyph);
}

void NoteRecordingStrip::paintWave(QPainter& painter, const QRectF& wave) const {
    // Extra bars beyond 20 are left out, and no bars at all means return before the division
    // below. Twenty bars get cells of 6.5 each.
    const qsizetype count = std::min<qsizetype>(recording_.bars.size(), maxBars);
    if (count == 0)
        return;
    const double cell = wave.width() / double(count);
    for (qsizetype i = 0; i < count; ++i) {
        // The head is a wider bar of full height. At rest the played count is 0, so the first bar
        // is the head; with 5 played, bars 0 to 4 are filled and bar 5 is the head. A count of 20
        // or more keeps it at index 19.
        const bool head = i == headIndex();
        const double width = head ? 3 : 2;
        const double height = head ? 16 : barHeight(recording_.bars[i]);
        const QColor colour = head || (playing_ && i < playedCount()) ? Vux::clay() : Vux::faded(ink_, 0.22);
        const QRectF bar(wave.left() + cell * (double(i) + 0.5) - width / 2, wave.bottom() - height, width, height);
        QPainterPath path;
        path.addRoundedRect(bar, 1, 1);
        painter.fillPath(path, colour);
    }
}

} // namespace quillane
