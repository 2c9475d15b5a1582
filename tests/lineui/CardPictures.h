#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace quillane::test {

// Where a card's picture lies around the point it hangs from.
inline const QRectF cardBounds(-90, -10, 180, 220);

// What a card's resting picture holds, over `bounds`: translucent edges, an opaque body with a
// border, and lines of dark "text" in `ink`, at `ratio` pixels a point.
inline QImage cardPicture(const QRectF& bounds, double ratio = 2, QColor ink = QColor(30, 30, 30)) {
    QImage picture((bounds.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(QColor(0, 0, 0, 40));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(250, 246, 238));
    painter.setPen(QPen(QColor(60, 90, 160), 3));
    painter.drawRoundedRect(QRectF(12, 20, bounds.width() - 24, bounds.height() - 36), 10, 10);
    for (int line = 0; line < 8; ++line)
        painter.fillRect(QRectF(24, 40 + 20 * line, bounds.width() - 48, 2), ink);
    return picture;
}

// A screen-like canvas of 300 by 300 points at `ratio` pixels a point, a plain blue.
inline QImage canvas(double ratio) {
    QImage image((QSizeF(300, 300) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(40, 90, 150));
    return image;
}

// The mean and the largest difference of any colour channel, over every pixel of two pictures
// of one size.
inline std::pair<double, int> colourDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))}) {
                sum += d;
                largest = std::max(largest, d);
            }
        }
    return {sum / (3.0 * a.width() * a.height()), largest};
}

} // namespace quillane::test
