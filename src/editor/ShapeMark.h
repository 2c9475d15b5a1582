#pragma once

#include "editor/EditorMark.h"

namespace quillane {

// A rectangle or an ellipse, outlined or filled.
class ShapeMark final : public EditorMark {
public:
    enum class Shape { rectangle, ellipse };

    ShapeMark(Shape shape, const QRectF& rect, const ToolStyle& style);

    // Normalised: origin at the lower-left corner, size not negative.
    QRectF rect;
    Shape shape;

    QRectF bounds() const override;
    void draw(QPainter& painter) const override;
    bool hitTest(QPointF point, double slack) const override;
    void translated(QPointF offset) override;
    MarkPtr clone() const override;
};

} // namespace quillane
