// A turned card is drawn in bands of rows, and a card at rest from a picture turned once: both
// must look like the card turned by the painter in one piece, with no seam between bands and
// no row drawn twice, at any pixel ratio.
#include "lineui/TurnedLayer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>

using namespace quillane;

namespace {

const QRectF bounds(-90, -10, 180, 220);

// Translucent edges and an opaque body at twice the density, as a card's resting picture is.
QImage cardPicture() {
    QImage picture((bounds.size() * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(2);
    picture.fill(QColor(0, 0, 0, 40));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(250, 246, 238));
    painter.setPen(QPen(QColor(60, 90, 160), 3));
    painter.drawRoundedRect(QRectF(12, 20, bounds.width() - 24, bounds.height() - 36), 10, 10);
    for (int line = 0; line < 8; ++line)
        painter.fillRect(QRectF(24, 40 + 20 * line, bounds.width() - 48, 2), QColor(30, 30, 30));
    return picture;
}

QImage canvas(double ratio) {
    QImage image((QSizeF(300, 300) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(40, 90, 150));
    return image;
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

struct Case {
    double ratio;
    double degrees;
    QPointF at;
};

class TurnedLayerTest : public testing::TestWithParam<Case> {};

TEST_P(TurnedLayerTest, bands_and_kept_picture_draw_what_one_turned_piece_draws) {
    const Case c = GetParam();
    const QImage source = cardPicture();

    QImage whole = canvas(c.ratio);
    {
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(c.at);
        painter.rotate(c.degrees);
        painter.drawImage(bounds, source);
    }
    QImage banded = canvas(c.ratio);
    {
        QPainter painter(&banded);
        painter.translate(c.at);
        TurnedLayer::drawTurning(painter, source, bounds, c.degrees);
    }
    EXPECT_LE(largestDifference(whole, banded), 2);

    // Placed on whole pixels, so only where the origin lies on one.
    if (c.at * c.ratio == (c.at * c.ratio).toPoint()) {
        QImage kept = canvas(c.ratio);
        QPainter painter(&kept);
        painter.translate(c.at);
        TurnedLayer layer;
        layer.draw(painter, source, bounds, c.degrees);
        painter.end();
        EXPECT_LE(largestDifference(whole, kept), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, TurnedLayerTest,
                         testing::Values(Case{1, 3.4, {150, 40}}, Case{1, -2.2, {150.4, 40.7}},
                                         Case{2, 1.7, {150, 40}}, Case{1.25, -0.8, {150, 40}},
                                         Case{2, 0, {150.5, 40}}));

} // namespace
