#pragma once

#include "editor/EditorMark.h"

#include <QString>

namespace quillane {

// A block of text over the picture; its box hangs down and to the right of `topLeft`.
class TextMark final : public EditorMark {
public:
    TextMark(const QString& text, QPointF topLeft, const ToolStyle& style);

    QPointF topLeft;
    QString text;

    QRectF bounds() const override;
    void draw(QPainter& painter) const override;
    bool hitTest(QPointF point, double slack) const override;
    void translated(QPointF offset) override;
    MarkPtr clone() const override;
};

} // namespace quillane
