/*
 * Draws an SVG into a square image with alpha, then recolours such an image through its alpha.
 */
#include "uikit/SvgMask.h"

#include <QPainter>
#include <QSvgRenderer>

namespace quillane {

QImage SvgMask::render(const QString& path, int pixels) {
    QSvgRenderer svg(path);
    if (!svg.isValid())
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever the SVG draws nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, pixels, pixels));
    return image;
}

QImage SvgMask::tinted(QImage mask, const QColor& tint) {
    if (mask.isNull())
        return mask;
    QPainter painter(&mask);
    // SourceIn scales the tint by the alpha already there, dropping the mask's own colours.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(mask.rect(), tint);
    return mask;
}

} // namespace quillane
