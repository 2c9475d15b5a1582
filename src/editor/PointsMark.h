#pragma once

#include "editor/EditorMark.h"

#include <QPainterPath>
#include <optional>

namespace quillane {

// What pen, highlighter and mosaic strokes share: a run of points smoothed into curves.
class PointsMark : public EditorMark {
public:
    PointsMark(std::vector<QPointF> points, const ToolStyle& style);

    std::vector<QPointF> points;

    QRectF bounds() const override;
    bool hitTest(QPointF point, double slack) const override;
    void translated(QPointF offset) override;

    // Quadratic curves through the midpoints; none for fewer than two points.
    std::optional<QPainterPath> smoothedPath() const;
    // The square of side `width` centred on a point; one point is drawn as its circle.
    QRectF dot(QPointF point) const;
};

} // namespace quillane
