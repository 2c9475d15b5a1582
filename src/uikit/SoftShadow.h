#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace quillane {

// Blurred shadows. QPainter cannot blur, so shapes are drawn into an image, blurred there
// and kept, keyed by what they look like, for the next frame.
class SoftShadow {
public:
    // Blurs every channel of a premultiplied image in place; radius in pixels, the way a
    // shadow's radius is given (about two standard deviations).
    static void blur(QImage& image, double radius);

    // The shadow of a rounded rectangle in `colour`, blurred by `radius` and moved by
    // `offset`.
    static void paintRoundedRect(QPainter& painter, const QRectF& rect, double cornerRadius,
                                 const QColor& colour, double radius, QPointF offset);

    // The blurred silhouette of a picture in `colour`, with `margin` pixels of room around it.
    static QImage silhouette(const QImage& picture, const QColor& colour, double radius, int margin);
};

} // namespace quillane
