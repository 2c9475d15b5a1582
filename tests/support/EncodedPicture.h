#pragma once

// Real picture bytes for tests: a small picture with a gradient, and its encoding in a format.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace quillane::test {

inline QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QImage sampleImage(int width = 6, int height = 4) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(40 * x, 60 * y, 200));
    return image;
}

} // namespace quillane::test
