/*
 * Makes soft shadows by filling a shape with one colour and blurring it with repeated box passes
 * along rows and columns. silhouette() takes the shape from a picture's alpha and works afresh on
 * each call, while paintRoundedRect() draws a rounded rectangle and keeps the blurred image for
 * later calls with the same measurements. Both leave a transparent margin around the shape for the
 * blur to spread into.
 */
#include "lineui/SoftShadow.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPaintDevice>
#include <cmath>
#include <vector>

namespace quillane {

namespace {

// One pass of a box blur along rows (or columns, through the strides).
void boxPass(uchar* bits, int length, int lines, qsizetype step, qsizetype lineStride, int r) {
    // Results are written in place, yet the sliding sum must later subtract the values as they
    // were, so each line is read from this copy.
    std::vector<uint32_t> line(static_cast<size_t>(length));
    const int window = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        uchar* base = bits + l * lineStride;
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = *reinterpret_cast<uint32_t*>(base + i * step);
        for (int channel = 0; channel < 4; ++channel) {
            const int shift = channel * 8;
            int sum = 0;
            // Pixels beyond the ends count as zero but the sum is still divided by the full
            // window, so edges fade out. With r = 1, the values 0, 90, 90 become 30, 60, 60.
            for (int i = -r; i <= r; ++i) {
                if (i >= 0 && i < length)
                    sum += (line[size_t(i)] >> shift) & 0xff;
            }
            for (int i = 0; i < length; ++i) {
                uint32_t& out = *reinterpret_cast<uint32_t*>(base + i * step);
                out = (out & ~(0xffu << shift)) | (uint32_t(sum / window) << shift);
                const int leaving = i - r;
                const int entering = i + r + 1;
                if (leaving >= 0)
                    sum -= (line[size_t(leaving)] >> shift) & 0xff;
                if (entering < length)
                    sum += (line[size_t(entering)] >> shift) & 0xff;
            }
        }
    }
}

// Measurements are held as rounded integers, so that equality and the hash agree exactly. The
// shadow's offset is no part of the key, as it only moves the finished image.
struct ShadowKey {
    int width, height, corner, radius, rgba, scale;
    bool operator==(const ShadowKey&) const = default;
};

size_t qHash(const ShadowKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.width, key.height, key.corner, key.radius, key.rgba, key.scale);
}

} // namespace

void SoftShadow::blur(QImage& image, double radius) {
    if (image.isNull() || radius <= 0)
        return;
    // The channels are averaged separately, which is right only for premultiplied colour:
    // otherwise transparent pixels would tint the edges.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes come close to a Gaussian of the same spread.
    const double sigma = radius / 2;
    // Three boxes of width w have together the variance (w * w - 1) / 4; setting that to sigma
    // squared and taking w = 2r + 1 gives this. A radius of 12 has sigma 6 and r = 6, a window of
    // 13.
    const int r = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    const qsizetype stride = image.bytesPerLine();
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image.bits(), image.width(), image.height(), 4, stride, r);
        boxPass(image.bits(), image.height(), image.width(), stride, 4, r);
    }
}

QImage SoftShadow::silhouette(const QImage& picture, const QColor& colour, double radius, int margin) {
    QImage image(picture.width() + 2 * margin, picture.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawImage(margin, margin, picture);
    // SourceIn keeps the alpha already painted and replaces the colour, scaled by that alpha.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    // The blur writes to the pixels directly and may replace the image, so the painter must be
    // finished first.
    painter.end();
    blur(image, radius);
    return image;
}

void SoftShadow::paintRoundedRect(QPainter& painter, const QRectF& rect, double cornerRadius,
                                  const QColor& colour, double radius, QPointF offset) {
    if (rect.isEmpty() || colour.alpha() == 0)
        return;
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Sizes are told apart in steps of a quarter: widths of 80 and 80.1 both give 320 and share an
    // image.
    const ShadowKey key{qRound(rect.width() * 4), qRound(rect.height() * 4), qRound(cornerRadius * 4),
                        qRound(radius * 2), int(colour.rgba()), qRound(scale * 4)};
    static QHash<ShadowKey, QImage> cache;
    // At scale 1 a radius of 12 gives a margin of 19, just past the 18 pixels that three passes of
    // r = 6 can reach.
    const double margin = std::ceil(radius * 1.5) + 1;
    auto found = cache.constFind(key);
    if (found == cache.constEnd()) {
        const QSize pixels(qCeil((rect.width() + 2 * margin) * scale), qCeil((rect.height() + 2 * margin) * scale));
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter shape(&image);
            shape.setRenderHint(QPainter::Antialiasing);
            shape.scale(scale, scale);
            QPainterPath path;
            path.addRoundedRect(QRectF(margin, margin, rect.width(), rect.height()), cornerRadius, cornerRadius);
            shape.fillPath(path, colour);
        }
        // The image is still in device pixels here, so the radius is scaled too; the ratio set
        // afterwards makes it draw at its logical size.
        blur(image, radius * scale);
        image.setDevicePixelRatio(scale);
        // Clearing comes before the insert, so that `found` points at an entry still in the cache.
        if (cache.size() > 256)
            cache.clear();
        found = cache.insert(key, image);
    }
    // A blurred image has no edges to smooth: drawing it plainly is many times faster
    // when the card is tilted.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect.topLeft() + offset - QPointF(margin, margin), *found);
    painter.restore();
}

} // namespace quillane
