#include "editor/TextMark.h"

#include "editor/PictureSpace.h"
#include "editor/TextLayout.h"

#include <QPainter>

namespace quillane {

TextMark::TextMark(const QString& text, QPointF topLeft, const ToolStyle& style)
    : EditorMark(style), topLeft(topLeft), text(text) {}

QRectF TextMark::bounds() const {
    const QSizeF size = TextLayout::size(text, style);
    return QRectF(topLeft.x(), topLeft.y() - size.height(), size.width(), size.height());
}

void TextMark::draw(QPainter& painter) const {
    if (text.isEmpty())
        return;
    const QRectF box = bounds();
    if (box.width() <= 0 || box.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PictureSpace::uprightAt(painter, topLeft);
    TextLayout::draw(painter, text, style);
    painter.restore();
}

bool TextMark::hitTest(QPointF point, double slack) const {
    return bounds().adjusted(-slack, -slack, slack, slack).contains(point);
}

void TextMark::translated(QPointF offset) {
    topLeft += offset;
}

MarkPtr TextMark::clone() const {
    return std::make_shared<TextMark>(text, topLeft, style);
}

} // namespace quillane
