/*
 * Holds the points of a stroke and derives its bounds, hit area and smoothed path from them and
 * the style's width.
 */
#include "editor/PointsMark.h"

#include "editor/EditorGeometry.h"

#include <cmath>

namespace quillane {

PointsMark::PointsMark(std::vector<QPointF> points, const ToolStyle& style)
    : EditorMark(style), points(std::move(points)) {}

QRectF PointsMark::bounds() const {
    return boundsOfPoints(points, style.width);
}

bool PointsMark::hitTest(QPointF point, double slack) const {
    const double reach = slack + style.width / 2;
    if (points.empty())
        return false;
    if (points.size() == 1)
        return std::hypot(point.x() - points[0].x(), point.y() - points[0].y()) <= reach;
    // Measured to the straight runs between the points, not to the smoothed curve that is drawn.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (EditorGeometry::distance(point, points[i], points[i + 1]) <= reach)
            return true;
    return false;
}

void PointsMark::translated(QPointF offset) {
    for (QPointF& p : points)
        p += offset;
}

std::optional<QPainterPath> PointsMark::smoothedPath() const {
    if (points.size() < 2)
        return std::nullopt;
    QPainterPath path(points.front());
    for (size_t i = 1; i + 1 < points.size(); ++i)
        path.quadTo(points[i], (points[i] + points[i + 1]) / 2);
    path.lineTo(points.back());
    return path;
}

QRectF PointsMark::dot(QPointF point) const {
    return QRectF(point.x() - style.width / 2, point.y() - style.width / 2, style.width, style.width);
}

} // namespace quillane
