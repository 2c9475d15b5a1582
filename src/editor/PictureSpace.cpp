/*
 * Converts between picture space and top-down space by negating y and shifting it by the picture's
 * height or bottom edge.
 */
#include "editor/PictureSpace.h"

#include <QPainter>
#include <cmath>

namespace quillane {

QTransform PictureSpace::toView(const QRectF& imageRect, double scale) {
    return QTransform(scale, 0, 0, -scale, imageRect.left(), imageRect.bottom());
}

QTransform PictureSpace::toImage(double height) {
    return QTransform(1, 0, 0, -1, 0, height);
}

int PictureSpace::row(double y, int height) {
    // With height 100, y = 0.5 gives row 99 and y = 99.9 gives row 0. Nothing is clamped: y = 100
    // gives -1.
    return height - 1 - int(std::floor(y));
}

QRect PictureSpace::imageRect(const QRect& pictureRect, int height) {
    return {pictureRect.x(), height - (pictureRect.y() + pictureRect.height()), pictureRect.width(),
            pictureRect.height()};
}

void PictureSpace::drawPicture(QPainter& painter, const QImage& image, QSizeF size) {
    painter.save();
    uprightAt(painter, QPointF(0, size.height()));
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    painter.restore();
}

void PictureSpace::uprightAt(QPainter& painter, QPointF point) {
    // The change stays on the painter, so callers save and restore around it.
    painter.translate(point);
    painter.scale(1, -1);
}

} // namespace quillane
