#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace quillane {

// A frosted backdrop with the gradient rim and the outer hairline of the edge palette,
// behind badges, rope buttons and the "Copied" flash.
class Glass {
public:
    static void paintCircle(QPainter& painter, const QRectF& box, bool dark);
    static void paintCapsule(QPainter& painter, const QRectF& box, bool dark);
    // The top-to-bottom gradient rim, 0.75 wide, centred on the outline.
    static void strokeRim(QPainter& painter, const QPainterPath& shape, const QRectF& box, bool dark);

private:
    static void paint(QPainter& painter, const QPainterPath& shape, const QPainterPath& outside,
                      const QRectF& box, bool dark);
};

} // namespace quillane
