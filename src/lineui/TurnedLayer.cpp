#include "lineui/TurnedLayer.h"

#include "lineui/SparePictures.h"

#include "platform/PaintThreads.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <cmath>

namespace quillane {

bool TurnedLayer::canPlace(const QPainter& painter) {
    const QTransform device = painter.deviceTransform();
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return device.type() <= QTransform::TxScale && std::abs(device.m11() - ratio) < 1e-9 &&
           std::abs(device.m22() - ratio) < 1e-9;
}

void TurnedLayer::draw(QPainter& painter, const QImage& source, const QRectF& bounds, double degrees) {
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (image_.isNull() || source.cacheKey() != sourceKey_ || degrees != degrees_ ||
        image_.devicePixelRatio() != ratio)
        make(source, bounds, degrees, ratio);
    // On whole device pixels, found from where the painter stands: with nothing but a shift
    // to the device, the picture lands there unresampled.
    const QPointF origin = painter.deviceTransform().map(QPointF(0, 0));
    const QPointF at(std::round(origin.x() + topLeft_.x() * ratio),
                     std::round(origin.y() + topLeft_.y() * ratio));
    PaintThreads::placeInBands(painter, (at - origin) / ratio, image_, image_.rect());
}

void TurnedLayer::make(const QImage& source, const QRectF& bounds, double degrees, double pixelRatio) {
    const QRectF turned = QTransform().rotate(degrees).mapRect(bounds);
    const double left = std::floor(turned.left() * pixelRatio);
    const double top = std::floor(turned.top() * pixelRatio);
    const QSize pixels(int(std::ceil(turned.right() * pixelRatio) - left) + 1,
                       int(std::ceil(turned.bottom() * pixelRatio) - top) + 1);
    if (image_.size() != pixels || image_.devicePixelRatio() != pixelRatio) {
        // Let go of first: its memory may suit the new one.
        image_ = QImage();
        image_ = SparePictures::take(pixels, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(pixelRatio);
    }
    image_.fill(Qt::transparent);
    topLeft_ = QPointF(left / pixelRatio, top / pixelRatio);
    sourceKey_ = source.cacheKey();
    degrees_ = degrees;
    QPainter painter(&image_);
    painter.translate(-topLeft_);
    drawTurning(painter, source, bounds, degrees);
}

void TurnedLayer::drawTurning(QPainter& painter, const QImage& source, const QRectF& bounds, double degrees) {
    constexpr int bandRows = PaintThreads::bandRows;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QTransform turned = painter.worldTransform();
    turned.rotate(degrees);
    const QRectF reach = turned.mapRect(bounds);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The bands are for the raster painter's helper threads; any other painter turns the
    // picture in one go.
    if (painter.paintEngine() && painter.paintEngine()->type() != QPaintEngine::Raster) {
        painter.setWorldTransform(turned);
        painter.drawImage(bounds, source);
        painter.restore();
        return;
    }
    // Bands start and end on whole pixels of the device, so none is drawn twice.
    for (double row = std::floor(reach.top() * ratio); row < reach.bottom() * ratio; row += bandRows) {
        painter.save();
        painter.resetTransform();
        painter.setClipRect(QRectF(reach.left(), row / ratio, reach.width(), bandRows / ratio), Qt::IntersectClip);
        painter.setWorldTransform(turned);
        painter.drawImage(bounds, source);
        painter.restore();
    }
    painter.restore();
}
} // namespace quillane
