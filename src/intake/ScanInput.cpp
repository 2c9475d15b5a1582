#include "intake/ScanInput.h"

#include "intake/ClipboardPicture.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane {

namespace {

// Formats that cannot decode at a reduced size are decoded whole first: let Qt hold as many
// pixels as a picture card may have (4 bytes each), not stop at its smaller default.
constexpr int allocationLimitMegabytes = int(ClipboardPicture::maxPixels / 1'000'000 * 4);

} // namespace

std::optional<QImage> ScanInput::read(const QUrl& file) {
    const QByteArray path = QFile::encodeName(file.toLocalFile());
    if (path.isEmpty() || !isRegularFile(path))
        return std::nullopt;
    // Opened without waiting and looked at again: the name may have been given to a FIFO
    // between the look and the opening.
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    return decode(descriptor);
}

bool ScanInput::isRegularFile(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<QImage> ScanInput::decode(int descriptor) {
    QFile device;
    if (!device.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::nullopt;
    }
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(allocationLimitMegabytes);
    // The bound is checked on the size the header gives, before anything is decoded; a
    // picture that cannot tell its size is not read.
    const QSize stored = reader.size();
    if (!ClipboardPicture::fitsPixelBound(stored))
        return std::nullopt;
    // Turning upright only swaps the sides, so the stored size's longest side is the one to fit.
    const QSize target = fitted(stored, longestSide);
    if (target != stored)
        reader.setScaledSize(target);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

QSize ScanInput::fitted(const QSize& size, int limit) {
    const int longest = std::max(size.width(), size.height());
    if (limit >= longest)
        return size;
    const double scale = double(limit) / longest;
    return {std::max(1, int(std::lround(size.width() * scale))),
            std::max(1, int(std::lround(size.height() * scale)))};
}

} // namespace quillane
