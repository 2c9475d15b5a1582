#include "uikit/SoftShadow.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quillane {

namespace {

// Division by the box's width as a multiplication: exact for every sum a box of 8-bit
// values can reach (the window is far below 4,096).
struct Divider {
    explicit Divider(int window) : factor((uint64_t(1) << 32) / uint64_t(window) + 1) {}
    uint8_t operator()(uint32_t sum) const { return uint8_t((uint64_t(sum) * factor) >> 32); }
    uint64_t factor;
};

// One pass of a box blur of radius r along each row of a plane of one channel, from `from`
// into `to`: each value the mean of the 2r + 1 around it, those beyond the edge counting as
// nothing.
void rowPass(const uint8_t* from, uint8_t* to, int width, int height, int r) {
    const Divider divide(2 * r + 1);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = from + qsizetype(y) * width;
        uint8_t* out = to + qsizetype(y) * width;
        uint32_t sum = 0;
        for (int x = 0; x <= std::min(r, width - 1); ++x)
            sum += in[x];
        for (int x = 0; x < width; ++x) {
            out[x] = divide(sum);
            if (x - r >= 0)
                sum -= in[x - r];
            if (x + r + 1 < width)
                sum += in[x + r + 1];
        }
    }
}

// The same down each column, a row at a time so that memory is read in order.
void columnPass(const uint8_t* from, uint8_t* to, int width, int height, int r) {
    const Divider divide(2 * r + 1);
    std::vector<uint32_t> sums(static_cast<size_t>(width), 0);
    for (int y = 0; y <= std::min(r, height - 1); ++y)
        for (int x = 0; x < width; ++x)
            sums[size_t(x)] += from[qsizetype(y) * width + x];
    for (int y = 0; y < height; ++y) {
        uint8_t* out = to + qsizetype(y) * width;
        for (int x = 0; x < width; ++x)
            out[x] = divide(sums[size_t(x)]);
        if (y - r >= 0) {
            const uint8_t* leaving = from + qsizetype(y - r) * width;
            for (int x = 0; x < width; ++x)
                sums[size_t(x)] -= leaving[x];
        }
        if (y + r + 1 < height) {
            const uint8_t* entering = from + qsizetype(y + r + 1) * width;
            for (int x = 0; x < width; ++x)
                sums[size_t(x)] += entering[x];
        }
    }
}

// Three passes along the rows and the columns over the channel at `shift` of every pixel.
void blurChannel(uint32_t* pixels, int width, int height, qsizetype stride, int shift, int r) {
    const size_t count = size_t(width) * size_t(height);
    // Kept from blur to blur up to a card's size: fresh pages cost more to touch than the
    // passes over them.
    constexpr size_t keptCount = 256 * 1024;
    thread_local std::vector<uint8_t> keptPlane;
    thread_local std::vector<uint8_t> keptBetween;
    std::vector<uint8_t> ownPlane;
    std::vector<uint8_t> ownBetween;
    std::vector<uint8_t>& plane = count <= keptCount ? keptPlane : ownPlane;
    std::vector<uint8_t>& between = count <= keptCount ? keptBetween : ownBetween;
    plane.resize(std::max(plane.size(), count));
    between.resize(std::max(between.size(), count));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plane[size_t(y) * size_t(width) + size_t(x)] =
                uint8_t((pixels[y * stride + x] >> shift) & 0xff);
    for (int pass = 0; pass < 3; ++pass) {
        rowPass(plane.data(), between.data(), width, height, r);
        columnPass(between.data(), plane.data(), width, height, r);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t& pixel = pixels[y * stride + x];
            pixel = (pixel & ~(0xffu << shift)) |
                    (uint32_t(plane[size_t(y) * size_t(width) + size_t(x)]) << shift);
        }
}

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
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes come close to a Gaussian of the same spread.
    const double sigma = radius / 2;
    const int r = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    const qsizetype stride = image.bytesPerLine() / 4;
    auto* pixels = reinterpret_cast<uint32_t*>(image.bits());
    // A channel clear all over stays clear: a shadow in black blurs its alpha only.
    uint32_t used = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            used |= pixels[y * stride + x];
    for (int shift = 0; shift < 32; shift += 8)
        if ((used >> shift) & 0xff)
            blurChannel(pixels, image.width(), image.height(), stride, shift, r);
}

QImage SoftShadow::silhouette(const QImage& picture, const QColor& colour, double radius, int margin) {
    QImage image(picture.width() + 2 * margin, picture.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawImage(margin, margin, picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    painter.end();
    blur(image, radius);
    return image;
}

void SoftShadow::paintRoundedRect(QPainter& painter, const QRectF& rect, double cornerRadius,
                                  const QColor& colour, double radius, QPointF offset) {
    if (rect.isEmpty() || colour.alpha() == 0)
        return;
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const ShadowKey key{qRound(rect.width() * 4), qRound(rect.height() * 4), qRound(cornerRadius * 4),
                        qRound(radius * 2), int(colour.rgba()), qRound(scale * 4)};
    static QHash<ShadowKey, QImage> cache;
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
        blur(image, radius * scale);
        image.setDevicePixelRatio(scale);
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
