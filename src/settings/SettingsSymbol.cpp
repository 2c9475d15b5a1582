/*
 * Draws a named SVG resource into a square transparent image, then recolours it pixel by pixel so
 * that darkness becomes the opacity of the tint.
 */
#include "settings/SettingsSymbol.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace quillane {

QImage SettingsSymbol::tinted(const QString& name, int points, const QColor& tint, double pixelRatio) {
    const QString path = QStringLiteral(":/settings/%1.svg").arg(name);
    if (!QFile::exists(path))
        return {};
    QSvgRenderer renderer(path);
    // Rounded up so that a fractional ratio keeps the full size: 14 points at 1.25 give 17.5, so
    // 18 pixels.
    const int pixels = int(std::ceil(points * pixelRatio));
    // Not premultiplied, so that a half-transparent white edge still reads as white below and
    // leaves no ink.
    QImage drawn(pixels, pixels, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    QImage result(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < pixels; ++x) {
            // Dark ink counts fully, white ink not at all.
            const int ink = qAlpha(in[x]) * (255 - qGray(in[x])) / 255;
            // Opaque mid grey 128 gives ink 127, about half of the tint's own alpha.
            QColor colour = tint;
            colour.setAlphaF(tint.alphaF() * ink / 255.0);
            out[x] = qPremultiply(colour.rgba());
        }
    }
    result.setDevicePixelRatio(pixelRatio);
    return result;
}

} // namespace quillane
