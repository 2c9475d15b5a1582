#pragma once

#include "editor/EditorMark.h"

namespace quillane {

// A round badge with a number: its place among the numbered marks in paint order.
class NumberedMark final : public EditorMark {
public:
    NumberedMark(QPointF center, const ToolStyle& style);

    QPointF center;
    int number = 1;

    double radius() const;
    QRectF bounds() const override;
    void draw(QPainter& painter) const override;
    bool hitTest(QPointF point, double slack) const override;
    void translated(QPointF offset) override;
    MarkPtr clone() const override;

    // Numbers the badges of a paint list 1, 2, 3 … in order; whoever draws calls it first.
    static void renumber(const std::vector<MarkPtr>& marks);
};

} // namespace quillane
