#include "editor/ColourSampler.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

int hexComponent(double component) {
    if (!(component > 0))
        return 0;
    return int(std::lround(std::min(component, 1.0) * 255));
}

// A premultiplied channel back to its straight value, in whole numbers.
double unpremultiplied(int channel, int alpha) {
    if (alpha == 0)
        return 0;
    return std::min(255, (channel * 255 + alpha / 2) / alpha) / 255.0;
}

} // namespace

QString ColourSampler::hex(const QColor& colour) {
    const QColor srgb = colour.spec() == QColor::Rgb || colour.spec() == QColor::ExtendedRgb
                            ? colour
                            : colour.toRgb();
    return QString::asprintf("#%02X%02X%02X", hexComponent(srgb.redF()), hexComponent(srgb.greenF()),
                             hexComponent(srgb.blueF()));
}

std::optional<ColourSampler::Neighbourhood> ColourSampler::neighbourhood(const QImage& image, QPointF point,
                                                                          int radius) {
    if (radius < 0 || image.isNull() || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    const double column = std::floor(point.x());
    const double rowFromBottom = std::floor(point.y());
    if (column < 0 || rowFromBottom < 0 || column >= image.width() || rowFromBottom >= image.height())
        return std::nullopt;
    const int x = int(column);
    const int row = image.height() - 1 - int(rowFromBottom);

    const int side = 2 * radius + 1;
    const QRect area(x - radius, row - radius, side, side);
    const QRect inside = area.intersected(image.rect());
    if (inside.isEmpty())
        return std::nullopt;

    QImage patch(side, side, QImage::Format_RGBA8888_Premultiplied);
    if (patch.isNull())
        return std::nullopt;
    patch.fill(Qt::transparent);
    {
        QPainter painter(&patch);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(inside.topLeft() - area.topLeft(),
                          image.copy(inside).convertToFormat(QImage::Format_RGBA8888_Premultiplied));
    }
    const uchar* centre = patch.constScanLine(radius) + 4 * radius;
    const int alpha = centre[3];
    const QColor colour = QColor::fromRgbF(float(unpremultiplied(centre[0], alpha)),
                                           float(unpremultiplied(centre[1], alpha)),
                                           float(unpremultiplied(centre[2], alpha)), float(alpha / 255.0));
    return Neighbourhood{patch, colour};
}

} // namespace quillane
