/*
 * Paints the glass in two steps so that content can be drawn in between: first the material, then
 * the gradient rim and the hairline. Both steps build their outline from the same shape function,
 * so they must be given the same box, radius and flags to line up. The circle and capsule helpers
 * make both calls in a row. The two steps save and restore the painter, while the rim stroke
 * relies on its caller for antialiasing.
 */
#include "uikit/Glass.h"

#include "uikit/Edge.h"
#include "uikit/LinePalette.h"

#include <QLinearGradient>
#include <QPainter>

namespace quillane {

namespace {

constexpr double miterLimit = 10;

QPainterPath capsule(const QRectF& box) {
    QPainterPath path;
    // Half the shorter side makes the ends half circles: an 80 × 24 box gets a radius of 12.
    const double radius = std::min(box.width(), box.height()) / 2;
    path.addRoundedRect(box, radius, radius);
    return path;
}

QPainterPath circle(const QRectF& box) {
    const double side = std::min(box.width(), box.height());
    QPainterPath path;
    // In an 80 × 24 box the circle is 24 across and starts 28 from the left.
    path.addEllipse(QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side));
    return path;
}

// A plain stroke: square corners stay square.
QPen plainPen(const QBrush& brush, double width) {
    // QPen's own default is a bevel join, which would cut the corners off a rectangle.
    QPen pen(brush, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(miterLimit);
    return pen;
}

} // namespace

QPainterPath Glass::shape(const QRectF& box, double cornerRadius, bool circle, bool capsule) {
    // The flags hide the helpers of the same name, so the calls need the namespace in front.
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
    // The rim goes first and the hairline over it: the rim reaches 0.375 outside the outline and
    // the hairline covers 0.25 to 0.75, so they overlap slightly.
    strokeRim(painter, shape(box, cornerRadius, circle, capsule), box, dark);
    // The same shape, radius and all, in the larger frame: the hairline is centred half a point
    // outside the outline.
    const QRectF outside = box.adjusted(-0.5, -0.5, 0.5, 0.5);
    painter.strokePath(shape(outside, cornerRadius, circle, capsule), plainPen(Edge::rim().in(dark), 0.5));
    painter.restore();
}

void Glass::paintCircle(QPainter& painter, const QRectF& box, bool dark) {
    // The radius of 0 is not used, since the circle flag decides the shape.
    paintBehind(painter, box, 0, true, false, dark);
    paintOver(painter, box, 0, true, false, dark);
}

void Glass::paintCapsule(QPainter& painter, const QRectF& box, bool dark) {
    paintBehind(painter, box, 0, false, true, dark);
    paintOver(painter, box, 0, false, true, dark);
}

void Glass::strokeRim(QPainter& painter, const QPainterPath& shape, const QRectF& box, bool dark) {
    // The gradient runs over the height of the box, not of the path, so a circle in a taller box
    // shows only the middle of it.
    QLinearGradient rim(box.topLeft(), box.bottomLeft());
    rim.setColorAt(0, Edge::top().in(dark));
    rim.setColorAt(1, Edge::bottom().in(dark));
    painter.strokePath(shape, plainPen(QBrush(rim), 0.75));
}

} // namespace quillane
