/*
 * Reduces a colour to one brightness number or to a yes or no, and treats an invalid colour as
 * nothing seen.
 */
#include "probes/PixelReads.h"

#include "probes/SurfaceDriver.h"

namespace quillane {

std::optional<double> PixelReads::luminance(const QColor& colour) {
    if (!colour.isValid())
        return std::nullopt;
    const QColor rgb = colour.toRgb();
    return 0.2126 * rgb.redF() + 0.7152 * rgb.greenF() + 0.0722 * rgb.blueF();
}

std::optional<double> PixelReads::luminance(const QImage& picture, const QPointF& yUpPoint) {
    return luminance(SurfaceDriver::pixel(picture, yUpPoint));
}

bool PixelReads::clay(const QColor& colour) {
    if (!colour.isValid())
        return false;
    // Red 0.8 with blue 0.5 is clay, while white or any grey gives a difference of 0.
    const QColor rgb = colour.toRgb();
    return rgb.redF() - rgb.blueF() > 0.2;
}

} // namespace quillane
