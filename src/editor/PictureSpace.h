#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTransform>

class QPainter;

namespace quillane {

// Picture space is the picture's pixels with the origin at its bottom-left corner, y up:
// every mark, crop frame and sampling point lives there. This is the one place that maps it
// onto Qt's top-down rows and painters; nothing else flips.
class PictureSpace {
public:
    // Picture space onto a device where the picture fills `imageRect` (y down), `scale`
    // device units per picture pixel.
    static QTransform toView(const QRectF& imageRect, double scale);
    // Picture space onto the picture's own rows (height in pixels).
    static QTransform toImage(double height);
    // The top-down row that holds picture y.
    static int row(double y, int height);
    // A rectangle of picture space as a rectangle of the picture's own rows.
    static QRect imageRect(const QRect& pictureRect, int height);

    // Draws `image` (rows top-down) over (0, 0, size) of picture space, the right way up.
    static void drawPicture(QPainter& painter, const QImage& image, QSizeF size);
    // Moves the painter's origin to `point` and turns y downwards again, so text drawn after
    // it is not mirrored.
    static void uprightAt(QPainter& painter, QPointF point);
};

} // namespace quillane
