/*
 * Draws a layer through the caller's paint function and returns the stored image while area,
 * appearance and pixel ratio stay equal; a new paint function alone redraws nothing, so content
 * changes need forget() first.
 */
#include "lineui/CachedLayer.h"

#include "lineui/SparePictures.h"

#include <QPainter>
#include <QtMath>

namespace quillane {

const QImage& CachedLayer::image(const QRectF& bounds, bool dark, double pixelRatio,
                                 const Painter& paint) {
    if (!image_.isNull() && dark == dark_ && bounds == bounds_ &&
        image_.devicePixelRatio() == pixelRatio)
        return image_;
    // Let go of first: its memory may suit the new one.
    image_ = QImage();
    // Rounded up so that a fraction keeps its pixel: 10.5 points at ratio 1.5 make 15.75, hence
    // 16.
    image_ = SparePictures::take(
        QSize(qCeil(bounds.width() * pixelRatio), qCeil(bounds.height() * pixelRatio)),
        QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(pixelRatio);
    image_.fill(Qt::transparent);
    bounds_ = bounds;
    dark_ = dark;
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(-bounds.topLeft());
    paint(painter, dark);
    return image_;
}

} // namespace quillane
