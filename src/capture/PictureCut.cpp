/*
 * Maps a y-up rectangle on a screen to top-down picture pixels and copies that part out.
 */
#include "capture/PictureCut.h"

#include <cmath>

namespace quillane {

// One scale, taken from the widths, serves both axes. With a 1000 × 500 frame at the origin and a
// 2000 × 1000 picture, (100, 50, 200 × 100) gives y = 1000 - 150 * 2 = 700.
QRect PictureCut::pixelRect(const QImage& picture, const QRectF& rect, const QRectF& frame) {
    const double scale = picture.width() / frame.width();
    const double localX = rect.x() - frame.x();
    const double localY = rect.y() - frame.y();
    return QRect(int(std::round(localX * scale)),
                 int(std::round(picture.height() - (localY + rect.height()) * scale)),
                 int(std::round(rect.width() * scale)), int(std::round(rect.height() * scale)));
}

std::optional<QImage> PictureCut::crop(const QImage& picture, const QRectF& rect,
                                       const QRectF& frame) {
    // Comes first because pixelRect() divides by the frame's width.
    if (frame.width() <= 0 || frame.height() <= 0 || picture.isNull())
        return std::nullopt;
    const QRect cut = pixelRect(picture, rect, frame).intersected(picture.rect());
    if (cut.isEmpty() || cut.width() < 1 || cut.height() < 1)
        return std::nullopt;
    return picture.copy(cut);
}

} // namespace quillane
