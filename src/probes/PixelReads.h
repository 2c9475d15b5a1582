#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <optional>

namespace quillane {

// What the capture checks read from a drawn surface: a pixel's luminance and whether it is
// clay.
class PixelReads {
public:
    // 0.2126 R + 0.7152 G + 0.0722 B of the sRGB colour; none for an invalid colour.
    static std::optional<double> luminance(const QColor& colour);
    // The luminance of the pixel under a y-up surface point of a drawn surface.
    static std::optional<double> luminance(const QImage& picture, const QPointF& yUpPoint);
    // Red over blue by more than 0.2: the clay of a lit chip or a marked row.
    static bool clay(const QColor& colour);
};

} // namespace quillane
