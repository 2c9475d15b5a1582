/*
 * Draws a piece hanging from a given top centre point, either as a picture with a soft shadow or
 * as a metal pill built from gradients. showsArt picks the form for both size and paint, so the
 * reported size goes with the form drawn. The picture and its shadow are made on first use and
 * kept from then on.
 */
#include "lineui/Narvel.h"

#include "uikit/SoftShadow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace quillane {

namespace {

constexpr QSizeF woodenSize{11, 36};
constexpr QSizeF metalSize{9, 26};
constexpr int artShadowMargin = 8;

QColor grey(double level) {
    return QColor::fromRgbF(float(level), float(level), float(level));
}

// The picture fitted into the frame with its aspect kept.
QRectF fitted(const QImage& image, const QRectF& frame) {
    // A square picture in an 11 by 36 frame becomes 11 by 11 and sits 12.5 below the frame's top.
    QSizeF size = image.size();
    size.scale(frame.size(), Qt::KeepAspectRatio);
    return {frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2,
            size.width(), size.height()};
}

} // namespace

const QImage& Narvel::art() {
    static const QImage image(QStringLiteral(":/icons/dorrel.png"));
    return image;
}

QSizeF Narvel::size() const {
    return showsArt() ? woodenSize : metalSize;
}

void Narvel::paint(QPainter& painter, QPointF topCentre) const {
    const QSizeF drawn = size();
    const QPointF topLeft(topCentre.x() - drawn.width() / 2, topCentre.y());
    if (!showsArt()) {
        paintMetalPill(painter, topLeft);
        return;
    }
    // The shadow is made at the picture's own resolution, so 1.5 is scaled up by picture pixels
    // per drawn unit: a picture 44 wide gives 6.
    static const QImage shadow = SoftShadow::silhouette(art(), QColor(0, 0, 0, 56), 1.5 * art().width() / woodenSize.width(), artShadowMargin);
    const QRectF place = fitted(art(), QRectF(topLeft, drawn));
    const double perPixel = place.width() / art().width();
    // The place grows by the shadow's margin, converted to drawn units: a 44 by 144 picture has
    // perPixel 0.25, so 8 pixels become 2 on each side.
    const QRectF shadowPlace = place.adjusted(-artShadowMargin * perPixel, -artShadowMargin * perPixel,
                                              artShadowMargin * perPixel, artShadowMargin * perPixel);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(shadowPlace.translated(0, 1), shadow);
    painter.drawImage(place, art());
    painter.restore();
}

void Narvel::paintMetalPill(QPainter& painter, QPointF topLeft) {
    const QRectF body(topLeft, metalSize);
    SoftShadow::paintRoundedRect(painter, body, 3.5, QColor(0, 0, 0, 77), 2, QPointF(0, 1.5));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(body, 3.5, 3.5);
    QLinearGradient metal(body.topLeft(), body.topRight());
    metal.setColorAt(0, grey(0.7));
    metal.setColorAt(0.35, grey(0.93));
    metal.setColorAt(0.65, grey(0.82));
    metal.setColorAt(1, grey(0.62));
    painter.fillPath(pill, metal);

    QLinearGradient outline(body.topLeft(), body.bottomLeft());
    outline.setColorAt(0, QColor(255, 255, 255, 230));
    outline.setColorAt(1, QColor(0, 0, 0, 46));
    // The stroke is centred on the edge, so 0.3 of its width lies outside the body.
    painter.strokePath(pill, QPen(QBrush(outline), 0.6));

    QPainterPath slot;
    const QRectF slotRect(body.center().x() - 2.5, body.top() + 8.5, 5, 1.4);
    slot.addRoundedRect(slotRect, 0.7, 0.7);
    painter.fillPath(slot, QColor(0, 0, 0, 82));
    painter.restore();
}

} // namespace quillane
