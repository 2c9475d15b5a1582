#include "editor/TextMark.h"

#include "editor/PictureSpace.h"
#include "editor/TextLayout.h"

#include <QPainter>
#include <algorithm>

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
    // Laying text out is the dear part of a hit test: points left of the box, above it, or
    // further below it than any font's lines could reach are turned away first.
    const double lines = text.count(u'\n') + 1;
    const double reach = 3 * std::max(1.0, style.fontSize) * lines + slack;
    if (point.x() < topLeft.x() - slack || point.y() > topLeft.y() + slack || point.y() < topLeft.y() - reach)
        return false;
    return bounds().adjusted(-slack, -slack, slack, slack).contains(point);
}

void TextMark::translated(QPointF offset) {
    topLeft += offset;
}

MarkPtr TextMark::clone() const {
    return std::make_shared<TextMark>(text, topLeft, style);
}

} // namespace quillane
