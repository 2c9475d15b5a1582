/*
 * Paints a frosted panel in three layers: a translucent fill, a gradient rim on the outline and a
 * thin line half a unit outside it. paintCircle and paintCapsule lay all three at once through
 * paint, while paintBehind and paintOver split them so that content can be drawn between fill and
 * rim. That pair needs the same box, radius and flags, or the rim no longer follows the fill.
 */
#include "lineui/Glass.h"

#include "lineui/Edge.h"
#include "lineui/LinePalette.h"

#include <QLinearGradient>
#include <QPainter>

namespace quillane {

namespace {

QPainterPath capsule(const QRectF& box) {
    QPainterPath path;
    // Half the shorter side rounds the ends fully: a 60 by 20 box gets a radius of 10.
    const double radius = std::min(box.width(), box.height()) / 2;
    path.addRoundedRect(box, radius, radius);
    return path;
}

QPainterPath circle(const QRectF& box) {
    QPainterPath path;
    path.addEllipse(box);
    return path;
}

} // namespace

// A circle wins over a capsule, and both ignore the corner radius. The bool parameters hide the
// helpers of the same names, hence the quillane:: prefix on the calls.
QPainterPath Glass::shape(const QRectF& box, double cornerRadius, bool circle, bool capsule) {
    if (circle)
        return quillane::circle(box);
    if (capsule)
        return quillane::capsule(box);
    QPainterPath path;
    if (cornerRadius <= 0)
        path.addRect(box);
    else
        path.addRoundedRect(box, cornerRadius, cornerRadius);
    return path;
}

void Glass::paintBehind(QPainter& painter, const QRectF& box, double cornerRadius, bool circle, bool capsule,
                        bool dark) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape(box, cornerRadius, circle, capsule), LinePalette::ultraThinMaterial(dark));
    painter.restore();
}

void Glass::paintOver(QPainter& painter, const QRectF& box, double cornerRadius, bool circle, bool capsule,
                      bool dark) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    strokeRim(painter, shape(box, cornerRadius, circle, capsule), box, dark);
    const QRectF outside = box.adjusted(-0.5, -0.5, 0.5, 0.5);
    // The radius grows with the box so that the outer line stays parallel to the edge: 8 becomes
    // 8.5. Zero stays zero, or square corners would be rounded.
    const double grown = cornerRadius > 0 ? cornerRadius + 0.5 : 0;
    painter.strokePath(shape(outside, grown, circle, capsule), QPen(Edge::rim().in(dark), 0.5));
    painter.restore();
}

void Glass::paintCircle(QPainter& painter, const QRectF& box, bool dark) {
    paint(painter, circle(box), circle(box.adjusted(-0.5, -0.5, 0.5, 0.5)), box, dark);
}

void Glass::paintCapsule(QPainter& painter, const QRectF& box, bool dark) {
    paint(painter, capsule(box), capsule(box.adjusted(-0.5, -0.5, 0.5, 0.5)), box, dark);
}

void Glass::strokeRim(QPainter& painter, const QPainterPath& shape, const QRectF& box, bool dark) {
    QLinearGradient rim(box.topLeft(), box.bottomLeft());
    rim.setColorAt(0, Edge::top().in(dark));
    rim.setColorAt(1, Edge::bottom().in(dark));
    painter.strokePath(shape, QPen(QBrush(rim), 0.75));
}

void Glass::paint(QPainter& painter, const QPainterPath& shape, const QPainterPath& outside,
                  const QRectF& box, bool dark) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, LinePalette::ultraThinMaterial(dark));
    strokeRim(painter, shape, box, dark);
    painter.strokePath(outside, QPen(Edge::rim().in(dark), 0.5));
    painter.restore();
}

} // namespace quillane
