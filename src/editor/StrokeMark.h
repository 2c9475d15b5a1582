#pragma once

#include "editor/PointsMark.h"

namespace quillane {

// A pen or highlighter stroke.
class StrokeMark final : public PointsMark {
public:
    StrokeMark(std::vector<QPointF> points, const ToolStyle& style, bool isHighlighter);

    bool isHighlighter;

    void draw(QPainter& painter) const override;
    MarkPtr clone() const override;
};

} // namespace quillane
