#pragma once

#include <QImage>
#include <QSize>
#include <QUrl>
#include <optional>

namespace quillane {

// A picture file as recognition reads it: a regular file only (a FIFO or a device named like a
// picture would hold a queue for ever), no more pixels than a copied picture may have, turned
// upright as the file says, and no more than 1600 px on its longest side.
class ScanInput {
public:
    static constexpr int longestSide = 1600;

    // None when the file is not a regular file, cannot be decoded, or is out of bounds.
    static std::optional<QImage> read(const QUrl& file);

    // The size shrunk (never grown) to at most `limit` on its longest side: each side scaled,
    // rounded to the nearest pixel (halves away from zero), at least 1.
    static QSize fitted(const QSize& size, int limit);

private:
    static bool isRegularFile(const QByteArray& path);
    static std::optional<QImage> decode(int descriptor);
};

} // namespace quillane
