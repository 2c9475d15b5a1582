/*
 * Paints small toolbar buttons and the line-art symbols on them. A button holds just its size,
 * cursor and pressed look; each repaint hands a painter and the full widget rectangle to the face
 * function stored at construction. paintSymbol() is static and keeps no state, so a face can call
 * it with its own frame and colour. It places shapes by fixed offsets from the frame's centre, so
 * a larger frame adds space around a symbol rather than scaling it.
 */
#include "notes/EditorButton.h"

#include "uikit/Symbol.h"

#include <QPainter>
#include <QPainterPath>

namespace quillane {

EditorButton::EditorButton(QSize size, Face face, QWidget* parent) : QAbstractButton(parent), face_(std::move(face)) {
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it is, so text being edited keeps its caret.
    setFocusPolicy(Qt::NoFocus);
}

void EditorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before the face runs, so the pressed look dims what the face paints without the face
    // having to know.
    if (isDown())
        painter.setOpacity(0.6);
    face_(painter, QRectF(rect()));
}

void EditorButton::paintSymbol(QPainter& painter, const QString& name, const QRectF& frame, const QColor& ink) {
    const QPointF c = frame.center();
    painter.save();
    QPen pen(ink, 1.2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (name == QLatin1String("xmark") || name == QLatin1String("list.bullet")) {
        Symbol::paint(painter, name, QRectF(c.x() - 5, c.y() - 5, 10, 10), ink);
    } else if (name == QLatin1String("bold")) {
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setWeight(QFont::Black);
        painter.setFont(font);
        painter.drawText(frame, Qt::AlignCenter, QStringLiteral("B"));
    } else if (name == QLatin1String("list.number")) {
        QFont font = painter.font();
        font.setPixelSize(7);
        painter.setFont(font);
        for (int row = 0; row < 2; ++row) {
            const double y = c.y() - 3 + row * 6;
            painter.drawText(QRectF(c.x() - 7, y - 4, 5, 8), Qt::AlignCenter, QString::number(row + 1));
            painter.drawLine(QPointF(c.x() - 1, y), QPointF(c.x() + 6, y));
        }
    } else if (name == QLatin1String("checklist")) {
        painter.drawRoundedRect(QRectF(c.x() - 7, c.y() - 5, 4, 4), 1, 1);
        painter.drawRoundedRect(QRectF(c.x() - 7, c.y() + 1, 4, 4), 1, 1);
        painter.drawLine(QPointF(c.x() - 1, c.y() - 3), QPointF(c.x() + 6, c.y() - 3));
        painter.drawLine(QPointF(c.x() - 1, c.y() + 3), QPointF(c.x() + 6, c.y() + 3));
    } else if (name == QLatin1String("mic")) {
        painter.drawRoundedRect(QRectF(c.x() - 2, c.y() - 6, 4, 7.5), 2, 2);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: 200 to
        // 340 degrees is the open-topped cup around the capsule's lower end.
        painter.drawArc(QRectF(c.x() - 4, c.y() - 3.5, 8, 7), 200 * 16, 140 * 16);
        painter.drawLine(QPointF(c.x(), c.y() + 3.5), QPointF(c.x(), c.y() + 5.5));
    } else if (name == QLatin1String("waveform")) {
        const double heights[] = {3, 7, 11, 6, 9, 4};
        for (int i = 0; i < 6; ++i) {
            // Six bars 2.5 apart run from -6.25 to +6.25, which keeps the row centred.
            const double x = c.x() - 6.25 + i * 2.5;
            painter.drawLine(QPointF(x, c.y() - heights[i] / 2), QPointF(x, c.y() + heights[i] / 2));
        }
    } else if (name.startsWith(QLatin1String("bell"))) {
        QPainterPath bell;
        bell.moveTo(c.x() - 5, c.y() + 3);
        bell.cubicTo(c.x() - 3.5, c.y() + 1, c.x() - 4.5, c.y() - 5.5, c.x(), c.y() - 5.5);
        bell.cubicTo(c.x() + 4.5, c.y() - 5.5, c.x() + 3.5, c.y() + 1, c.x() + 5, c.y() + 3);
        bell.closeSubpath();
        // The prefix test above lets both bell names share one outline; the suffix alone decides
        // whether it is filled.
        if (name.endsWith(QLatin1String(".fill")))
            painter.setBrush(ink);
        painter.drawPath(bell);
        painter.drawLine(QPointF(c.x() - 1, c.y() + 5), QPointF(c.x() + 1, c.y() + 5));
    }
    painter.restore();
}

} // namespace quillane
