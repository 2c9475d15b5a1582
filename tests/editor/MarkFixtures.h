#pragma once

#include "editor/ToolStyle.h"

#include <QImage>
#include <QPainter>

namespace quillane::test {

inline ToolStyle solid(QColor colour, double width = 4) {
    ToolStyle style;
    style.color = colour;
    style.width = width;
    return style;
}

inline QImage plain(int width, int height, QColor colour = Qt::white) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The pixel at picture point (x, y), counted from the bottom-left corner.
inline QColor at(const QImage& image, int x, int y) {
    return image.pixelColor(x, image.height() - 1 - y);
}

// A one-pixel black and white checkerboard.
inline QImage checkerboard(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

} // namespace quillane::test
