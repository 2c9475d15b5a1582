/*
 * Draws a straight arrow as a round-capped shaft and a filled triangular head, both computed from
 * the two end points and the stroke width. headLength() feeds both draw() and bounds(), so a
 * change to the head's proportions reaches the two together. translated() moves this mark in
 * place, while clone() makes a separate one.
 */
#include "editor/ArrowMark.h"

#include "editor/EditorGeometry.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {
constexpr double headHalfAngle = 0.52;
}

ArrowMark::ArrowMark(QPointF start, QPointF end, const ToolStyle& style) : EditorMark(style), start(start), end(end) {}

double ArrowMark::headLength() const {
    const double length = std::hypot(end.x() - start.x(), end.y() - start.y());
    const double w = style.width;
    // At width 4, a length of 100 gives min(45, 24, 22.2) = 22.2; a length of 20 gives min(9, 24,
    // 14) = 9, keeping the head under half the arrow.
    return std::min({0.45 * length, 6 * w, std::max(length / 4.5, 3.5 * w)});
}

QRectF ArrowMark::bounds() const {
    const double grow = std::max(style.width, headLength()) / 2;
    return QRectF(start, end).normalized().adjusted(-grow, -grow, grow, grow);
}

void ArrowMark::draw(QPainter& painter) const {
    const double length = std::hypot(end.x() - start.x(), end.y() - start.y());
    if (length < 1)
        return;
    const double h = headLength();
    const double theta = std::atan2(end.y() - start.y(), end.x() - start.x());
    const QColor colour = markColour();

    painter.save();
    prepare(painter);
    QPen pen(colour, style.width);
    pen.setCapStyle(Qt::RoundCap);
    QPainterPath shaft(start);
    // Stops short of the tip so the round cap stays inside the head, yet passes its base at about
    // 0.87 h, leaving no gap.
    shaft.lineTo(end - 0.75 * h * QPointF(std::cos(theta), std::sin(theta)));
    painter.strokePath(shaft, pen);

    QPainterPath head(end);
    head.lineTo(end - h * QPointF(std::cos(theta - headHalfAngle), std::sin(theta - headHalfAngle)));
    head.lineTo(end - h * QPointF(std::cos(theta + headHalfAngle), std::sin(theta + headHalfAngle)));
    head.closeSubpath();
    head.setFillRule(Qt::WindingFill);
    painter.fillPath(head, colour);
    painter.restore();
}

bool ArrowMark::hitTest(QPointF point, double slack) const {
    return EditorGeometry::distance(point, start, end) <= style.width / 2 + slack;
}

void ArrowMark::translated(QPointF offset) {
    start += offset;
    end += offset;
}

MarkPtr ArrowMark::clone() const {
    return std::make_shared<ArrowMark>(start, end, style);
}

} // namespace quillane
