#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <optional>

namespace quillane {

// Cutting a rectangle out of a whole-screen picture. Rectangles are y-up global points; the
// picture's rows run top-down at the screen's pixel scale.
class PictureCut {
public:
    // The part of a whole-screen picture under a rectangle of a screen whose frame is
    // `frame`; none for less than 1 × 1 pixel.
    static std::optional<QImage> crop(const QImage& picture, const QRectF& rect,
                                      const QRectF& frame);
    // The pixel rectangle crop() cuts, before it is held to the picture.
    static QRect pixelRect(const QImage& picture, const QRectF& rect, const QRectF& frame);
};

} // namespace quillane
