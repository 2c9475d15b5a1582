#include "lineui/SwingPicture.h"

#include <QtMath>

namespace quillane {

const QImage& SwingPicture::of(const QImage& resting, double pixelRatio) {
    if (resting.isNull() || resting.devicePixelRatio() <= pixelRatio)
        return resting;
    if (!image_.isNull() && restingKey_ == resting.cacheKey() && image_.devicePixelRatio() == pixelRatio)
        return image_;
    const double shrink = pixelRatio / resting.devicePixelRatio();
    const QSize pixels(qMax(1, qCeil(resting.width() * shrink)), qMax(1, qCeil(resting.height() * shrink)));
    image_ = resting.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image_.setDevicePixelRatio(pixelRatio);
    restingKey_ = resting.cacheKey();
    return image_;
}

void SwingPicture::forget() {
    image_ = QImage();
    restingKey_ = 0;
}

} // namespace quillane
