/*
 * Colour, bounds and painter helpers for the marks, none of which keeps state.
 */
#include "editor/EditorMark.h"

#include <QPainter>
#include <algorithm>

namespace quillane {

QColor EditorMark::strokeColour(const QColor& colour, double alpha) {
    QColor srgb = colour.isValid() ? colour.toRgb() : QColor(Qt::black);
    // Multiplies the two alphas: a colour at 0.5 drawn with `alpha` 0.5 ends at 0.25.
    srgb.setAlphaF(float(srgb.alphaF() * ToolStyle::boundedOpacity(alpha)));
    return srgb;
}

QColor EditorMark::contrastInk(const QColor& colour) {
    // White also suits strokeColour, which paints an invalid colour black.
    if (!colour.isValid())
        return Qt::white;
    const QColor srgb = colour.toRgb();
    const double luma = 0.299 * srgb.redF() + 0.587 * srgb.greenF() + 0.114 * srgb.blueF();
    // Pure yellow has luma 0.886 and gets black; pure green has 0.587 and gets white.
    return luma > 0.65 ? Qt::black : Qt::white;
}

QRectF EditorMark::boundsOfPoints(const std::vector<QPointF>& points, double width) {
    if (points.empty())
        return QRectF(0, 0, 0, 0);
    double left = points.front().x(), right = left, bottom = points.front().y(), top = bottom;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        bottom = std::min(bottom, p.y());
        top = std::max(top, p.y());
    }
    // The rectangle starts at the smallest y, as y points up; one point with width 4 gives a 4 × 4
    // square around it.
    return QRectF(left - width / 2, bottom - width / 2, right - left + width, top - bottom + width);
}

void EditorMark::prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
}

} // namespace quillane
