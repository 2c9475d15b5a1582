#include "core/Thumbnail.h"

#include "platform/VideoFrame.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

// Pictures up to 80,000,000 pixels hang as cards, so their thumbnails must be readable even
// by formats that cannot decode at a reduced size (Qt's default limit is 128 MB).
constexpr int allocationLimitMegabytes = 80 * 4;

std::optional<QImage> firstFrame(const QString& path, int maxPixels) {
    return VideoFrame::first(path, maxPixels);
}

bool isRecording(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    return extension == QLatin1String("mov") || extension == QLatin1String("mp4");
}

// The stored size shrunk so that its larger side is at most maxPixels; the orientation turn
// comes after the read and only swaps the sides, so the bound holds for the upright result.
QSize fitted(QSize stored, int maxPixels) {
    const int larger = std::max(stored.width(), stored.height());
    if (larger <= maxPixels)
        return stored;
    const double scale = double(maxPixels) / larger;
    return {std::max(1, int(std::lround(stored.width() * scale))),
            std::max(1, int(std::lround(stored.height() * scale)))};
}

std::optional<QImage> stillThumbnail(const QString& path, int maxPixels) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(allocationLimitMegabytes);
    // A format that cannot tell its size before decoding is read whole and shrunk after.
    const QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty())
        reader.setScaledSize(fitted(stored, maxPixels));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (std::max(image.width(), image.height()) > maxPixels)
        image = image.scaled(fitted(image.size(), maxPixels), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    return keptForm(std::move(image));
}

} // namespace

QImage keptForm(QImage thumbnail) {
    // Most pictures are screenshots without transparency: three bytes a pixel hold them, and
    // a thousand cards keep their thumbnails for as long as the program runs.
    if (!thumbnail.hasAlphaChannel() && thumbnail.format() != QImage::Format_RGB888)
        thumbnail = thumbnail.convertToFormat(QImage::Format_RGB888);
    // One image pixel is one point: no device pixel ratio from the file.
    thumbnail.setDevicePixelRatio(1.0);
    return thumbnail;
}

std::optional<QImage> makeThumbnail(const QString& path, int maxPixels) {
    // Only a regular file (or a link to one) is read: a named pipe or a device would hold the
    // reading thread for ever.
    if (maxPixels <= 0 || !QFileInfo(path).isFile())
        return std::nullopt;
    if (isRecording(path))
        return firstFrame(path, maxPixels);
    return stillThumbnail(path, maxPixels);
}

} // namespace quillane
