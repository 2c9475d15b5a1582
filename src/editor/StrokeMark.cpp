/*
 * Paints a pen or highlighter stroke along the smoothed path, or a filled circle when there is
 * just one point.
 */
#include "editor/StrokeMark.h"

#include <QPainter>

namespace quillane {

StrokeMark::StrokeMark(std::vector<QPointF> points, const ToolStyle& style, bool isHighlighter)
    : PointsMark(std::move(points), style), isHighlighter(isHighlighter) {}

void StrokeMark::draw(QPainter& painter) const {
    if (points.empty())
        return;
    painter.save();
    prepare(painter);
    if (points.size() == 1) {
        painter.setBrush(markColour());
        painter.drawEllipse(dot(points.front()));
    } else {
        QPen pen(markColour(), style.width);
        // The highlighter gets square ends and cut corners, the pen round ones.
        pen.setCapStyle(isHighlighter ? Qt::SquareCap : Qt::RoundCap);
        pen.setJoinStyle(isHighlighter ? Qt::BevelJoin : Qt::RoundJoin);
        // Dereferencing is allowed here because two or more points give a path.
        painter.strokePath(*smoothedPath(), pen);
    }
    painter.restore();
}

MarkPtr StrokeMark::clone() const {
    return std::make_shared<StrokeMark>(points, style, isHighlighter);
}

} // namespace quillane
