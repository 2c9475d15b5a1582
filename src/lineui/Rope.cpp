/*
 * Strokes a sagging curve with a soft shadow and a thin highlight into a transparent image, fades
 * both ends, and draws that image at the painter's origin. paint() asks render() for a new image
 * only when the width, the appearance or the device's pixel ratio differs from the last one.
 */
#include "lineui/Rope.h"

#include "uikit/Edge.h"
#include "lineui/Layout.h"
#include "uikit/SoftShadow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPaintDevice>

namespace quillane {

namespace {

// Room below the rope's lowest point for its shadow.
constexpr double imageHeight = 48;

QPen ropePen(const QColor& colour, double width) {
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

} // namespace

QPainterPath Rope::path() const {
    const double sag = Layout::ropeSag(width_);
    QPainterPath path(QPointF(-20, 10));
    // A quadratic curve passes halfway between its chord and its control point, so the control
    // point lies 2 * sag down: with a sag of 12 it is at y 34 and the rope's middle at y 22.
    path.quadTo(QPointF(width_ / 2, 10 + 2 * sag), QPointF(width_ + 20, 10));
    return path;
}

QImage Rope::render(bool dark, double scale) const {
    QImage image(QSize(qCeil(width_ * scale), qCeil(imageHeight * scale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QPainterPath rope = path();
    {
        // The shadow gets an image of its own because the blur works on the whole image and would
        // soften the rope as well.
        QImage shadow(image.size(), QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::transparent);
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.strokePath(rope.translated(0, 1.2), ropePen(QColor(0, 0, 0, 56), 1.4));
        painter.end();
        SoftShadow::blur(shadow, 1.2 * scale);

        QPainter layers(&image);
        layers.setRenderHint(QPainter::Antialiasing);
        layers.drawImage(0, 0, shadow);
        layers.scale(scale, scale);
        layers.strokePath(rope, ropePen(Edge::rope().in(dark), 1.2));
        layers.strokePath(rope.translated(0, -0.35), ropePen(QColor(255, 255, 255, 115), 0.4));

        QLinearGradient fade(0, 0, width_, 0);
        fade.setColorAt(0, Qt::transparent);
        fade.setColorAt(0.08, Qt::black);
        fade.setColorAt(0.92, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        // DestinationIn keeps what is already drawn in proportion to the gradient's alpha, so this
        // has to be the last layer. At a width of 1000 the rope is whole from 80 to 920.
        layers.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        layers.fillRect(QRectF(0, 0, width_, imageHeight), fade);
    }
    // Set after the painting: the painters above scale by hand, and a ratio set earlier would
    // scale them twice.
    image.setDevicePixelRatio(scale);
    return image;
}

void Rope::paint(QPainter& painter, bool dark) const {
    if (width_ <= 0)
        return;
    struct Cached {
        double width = -1;
        bool dark = false;
        double scale = 0;
        QImage image;
    };
    // One slot shared by every Rope; the starting width of -1 matches none, since widths of zero
    // or less have returned above.
    static Cached cached;
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (cached.width != width_ || cached.dark != dark || cached.scale != scale)
        cached = {width_, dark, scale, render(dark, scale)};
    painter.drawImage(QPointF(0, 0), cached.image);
}

} // namespace quillane
