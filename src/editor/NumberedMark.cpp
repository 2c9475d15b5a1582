/*
 * Draws a filled disc with its number centred in it, the text taken as outlines so that it can be
 * fitted and centred by its real extent. Size and hit area both come from the radius, which the
 * style's width sets. The number is not fixed by the mark itself: a pass over the paint list
 * assigns it.
 */
#include "editor/NumberedMark.h"

#include "editor/GlyphRun.h"
#include "editor/PictureSpace.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quillane {

NumberedMark::NumberedMark(QPointF center, const ToolStyle& style) : EditorMark(style), center(center) {}

double NumberedMark::radius() const {
    // The width is the diameter, with a floor of 8 so that the number keeps some room.
    return std::max(4.0, style.width / 2);
}

QRectF NumberedMark::bounds() const {
    const double r = radius();
    return QRectF(center.x() - r, center.y() - r, 2 * r, 2 * r);
}

void NumberedMark::draw(QPainter& painter) const {
    const double r = radius();
    painter.save();
    prepare(painter);
    painter.setBrush(markColour());
    painter.drawEllipse(center, r, r);

    QFont font = QGuiApplication::font();
    font.setWeight(QFont::DemiBold);
    const QString label = QString::number(number);
    GlyphRun run(label, font, 1.45 * r);
    // Longer numbers shrink in proportion to fit 1.7 radii. With r = 10, a label 20 wide at size
    // 14.5 is made again at 14.5 * 17 / 20 = 12.325.
    if (run.bounds().width() > 1.7 * r)
        run = GlyphRun(label, font, 1.45 * r * 1.7 * r / run.bounds().width());
    PictureSpace::uprightAt(painter, center);
    painter.setBrush(contrastInk(style.color));
    painter.drawPath(run.path().translated(-run.bounds().center()));
    painter.restore();
}

bool NumberedMark::hitTest(QPointF point, double slack) const {
    return std::hypot(point.x() - center.x(), point.y() - center.y()) <= radius() + slack;
}

void NumberedMark::translated(QPointF offset) {
    center += offset;
}

MarkPtr NumberedMark::clone() const {
    // The number is not copied; the clone holds 1 until renumber() runs over its list.
    return std::make_shared<NumberedMark>(center, style);
}

void NumberedMark::renumber(const std::vector<MarkPtr>& marks) {
    int next = 1;
    for (const MarkPtr& mark : marks)
        if (auto* badge = dynamic_cast<NumberedMark*>(mark.get()))
            badge->number = next++;
}

} // namespace quillane
