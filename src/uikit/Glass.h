#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace quillane {

// A frosted backdrop with the gradient rim and the outer hairline of the edge palette,
// behind badges, rope buttons, the "Copied" flash, the note editor and its Save button.
// The layers go material, content, rim, hairline; none of them clips the content.
class Glass {
public:
    // The frame's outline: a circle of the box's shorter side, centred (wins over a capsule),
    // a capsule, or a rectangle rounded by `cornerRadius` (0: square corners).
    static QPainterPath shape(const QRectF& box, double cornerRadius, bool circle, bool capsule);
    // The material behind the content.
    static void paintBehind(QPainter& painter, const QRectF& box, double cornerRadius, bool circle, bool capsule,
                            bool dark);
    // Over the content: the gradient rim on the outline and the hairline of the same shape laid
    // out half a point larger on every side.
    static void paintOver(QPainter& painter, const QRectF& box, double cornerRadius, bool circle, bool capsule,
                          bool dark);

    // All three layers at once, for controls whose small content is drawn on top afterwards.
    static void paintCircle(QPainter& painter, const QRectF& box, bool dark);
    static void paintCapsule(QPainter& painter, const QRectF& box, bool dark);
    // The top-to-bottom gradient rim, 0.75 wide, centred on the outline.
    static void strokeRim(QPainter& painter, const QPainterPath& shape, const QRectF& box, bool dark);
};

} // namespace quillane
