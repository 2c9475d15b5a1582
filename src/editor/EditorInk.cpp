/*
 * Mixes the editor's colours from the caller's `dark` flag and draws the text tool's glyph. The
 * ring and tray colours are built on label(), so a change to its ink reaches them too, while their
 * alphas stay their own.
 */
#include "editor/EditorInk.h"

#include "core/VuxTokens.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <cmath>

namespace quillane {

QColor EditorInk::clay() {
    return Vux::clayInk();
}

QColor EditorInk::label(bool dark) {
    return dark ? QColor::fromRgbF(1, 1, 1, 0.85f) : QColor::fromRgbF(0, 0, 0, 0.85f);
}

QColor EditorInk::secondaryLabel(bool dark) {
    return dark ? QColor::fromRgbF(1, 1, 1, 0.55f) : QColor::fromRgbF(0, 0, 0, 0.5f);
}

// "The label colour at 0.14 alpha": the label's ink with that alpha, in place of its own.
QColor EditorInk::label(bool dark, double alpha) {
    QColor colour = label(dark);
    colour.setAlphaF(float(alpha));
    return colour;
}

QColor EditorInk::ring(bool dark) {
    return label(dark, 0.14);
}

QColor EditorInk::floating(bool dark) {
    const float white = dark ? 0.14f : 0.99f;
    return QColor::fromRgbF(white, white, white, 0.97f);
}

QColor EditorInk::tray(bool dark) {
    return label(dark, dark ? 0.07 : 0.045);
}

QImage EditorInk::textGlyph(double pointSize, double devicePixelRatio) {
    // Rounded up so that a fractional ratio loses no edge: at 1.25 the 24 × 18 box takes 30 × 23
    // pixels.
    const QSize pixels(int(std::ceil(24 * devicePixelRatio)), int(std::ceil(18 * devicePixelRatio)));
    QImage glyph(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so the drawing below works in points at every ratio.
    glyph.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds uninitialised pixels.
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = QGuiApplication::font();
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 0, 24, 18), Qt::AlignCenter, QStringLiteral("Aa"));
    return glyph;
}

} // namespace quillane
