#pragma once

#include "editor/EditorMark.h"

namespace quillane {

// A straight arrow from its tail to its tip, the head filled.
class ArrowMark final : public EditorMark {
public:
    ArrowMark(QPointF start, QPointF end, const ToolStyle& style);

    QPointF start;
    QPointF end;

    double headLength() const;
    QRectF bounds() const override;
    void draw(QPainter& painter) const override;
    bool hitTest(QPointF point, double slack) const override;
    void translated(QPointF offset) override;
    MarkPtr clone() const override;
};

} // namespace quillane
