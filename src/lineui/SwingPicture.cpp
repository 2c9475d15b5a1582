#include "lineui/SwingPicture.h"

#include "lineui/SparePictures.h"

#include <QtMath>

namespace quillane {

namespace {

// The mean of four premultiplied pixels, two channels at a time.
quint32 meanOf(quint32 a, quint32 b, quint32 c, quint32 d) {
    constexpr quint32 lanes = 0x00ff00ff;
    const quint32 even = ((a & lanes) + (b & lanes) + (c & lanes) + (d & lanes) + 0x00020002) >> 2;
    const quint32 odd = (((a >> 8) & lanes) + ((b >> 8) & lanes) + ((c >> 8) & lanes) +
                         ((d >> 8) & lanes) + 0x00020002) >>
                        2;
    return (even & lanes) | ((odd & lanes) << 8);
}

// Each pixel the mean of the two by two it covers (an odd last row or column counts twice):
// a smooth scaling to half the size, at a small part of its cost.
QImage halved(const QImage& source) {
    const QImage from = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int fromWidth = from.width();
    const int fromHeight = from.height();
    const int width = (fromWidth + 1) / 2;
    const int height = (fromHeight + 1) / 2;
    QImage to = SparePictures::take(QSize(width, height), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const auto* upper = reinterpret_cast<const quint32*>(from.constScanLine(2 * y));
        const auto* lower =
            reinterpret_cast<const quint32*>(from.constScanLine(qMin(2 * y + 1, fromHeight - 1)));
        auto* row = reinterpret_cast<quint32*>(to.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int left = 2 * x;
            const int right = qMin(left + 1, fromWidth - 1);
            row[x] = meanOf(upper[left], upper[right], lower[left], lower[right]);
        }
    }
    return to;
}

} // namespace

const QImage& SwingPicture::of(const QImage& resting, double pixelRatio) {
    if (resting.isNull() || resting.devicePixelRatio() <= pixelRatio)
        return resting;
    if (!image_.isNull() && restingKey_ == resting.cacheKey() && image_.devicePixelRatio() == pixelRatio)
        return image_;
    const double shrink = pixelRatio / resting.devicePixelRatio();
    const QSize pixels(qMax(1, qCeil(resting.width() * shrink)), qMax(1, qCeil(resting.height() * shrink)));
    // Let go of first: its memory may suit the new one.
    image_ = QImage();
    image_ = shrink == 0.5
                 ? halved(resting)
                 : resting.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image_.setDevicePixelRatio(pixelRatio);
    restingKey_ = resting.cacheKey();
    return image_;
}

void SwingPicture::forget() {
    image_ = QImage();
    restingKey_ = 0;
}

} // namespace quillane
