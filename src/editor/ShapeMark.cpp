/*
 * Draws a rectangle or ellipse and tests clicks on it, with the filled and outlined forms handled
 * apart. An outline is stroked along the rectangle's edge, so half its width lies outside and
 * counts towards the bounds.
 */
#include "editor/ShapeMark.h"

#include <QPainter>
#include <QPainterPath>

namespace quillane {

ShapeMark::ShapeMark(Shape shape, const QRectF& rect, const ToolStyle& style)
    : EditorMark(style), rect(rect.normalized()), shape(shape) {}

QRectF ShapeMark::bounds() const {
    if (style.isFilled)
        return rect;
    const double half = style.width / 2;
    return rect.adjusted(-half, -half, half, half);
}

void ShapeMark::draw(QPainter& painter) const {
    if (rect.width() < 1 || rect.height() < 1)
        return;
    QPainterPath path;
    if (shape == Shape::ellipse)
        path.addEllipse(rect);
    else
        path.addRect(rect);
    painter.save();
    prepare(painter);
    if (style.isFilled) {
        painter.fillPath(path, markColour());
    } else {
        QPen pen(markColour(), style.width);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(path, pen);
    }
    painter.restore();
}

bool ShapeMark::hitTest(QPointF point, double slack) const {
    if (style.isFilled) {
        if (shape == Shape::rectangle)
            return rect.contains(point);
        const double a = rect.width() / 2;
        const double b = rect.height() / 2;
        // An ellipse without width or height has no inside, and the divisions below need both
        // radii above zero.
        if (a <= 0 || b <= 0)
            return false;
        const double dx = (point.x() - rect.center().x()) / a;
        const double dy = (point.y() - rect.center().y()) / b;
        return dx * dx + dy * dy <= 1;
    }
    // Both outlined shapes use this rectangular band. Width 4 and slack 3 give 5: a rectangle from
    // 0 to 20 is hit from -5 to 25, except inside 5 to 15. At 10 wide or less no inside is left
    // and the whole outer rectangle counts.
    const double band = style.width / 2 + slack;
    const QRectF outer = rect.adjusted(-band, -band, band, band);
    if (!outer.contains(point))
        return false;
    const QRectF inner = rect.adjusted(band, band, -band, -band);
    if (inner.width() <= 0 || inner.height() <= 0)
        return true;
    return !inner.contains(point);
}

void ShapeMark::translated(QPointF offset) {
    rect.translate(offset);
}

MarkPtr ShapeMark::clone() const {
    return std::make_shared<ShapeMark>(shape, rect, style);
}

} // namespace quillane
