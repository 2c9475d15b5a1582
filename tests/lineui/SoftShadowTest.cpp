#include "uikit/SoftShadow.h"

#include <QPainter>
#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// The blur by its definition: three times over, each channel of each pixel becomes the mean
// (rounded down) of the 2r + 1 pixels around it along the row, then along the column, those
// beyond the edge counting as clear.
QImage blurredByDefinition(QImage image, double radius) {
    const double sigma = radius / 2;
    const int r = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    const auto pass = [&](bool alongRows) {
        const QImage from = image;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                uint32_t mean = 0;
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int d = -r; d <= r; ++d) {
                        const int px = alongRows ? x + d : x;
                        const int py = alongRows ? y : y + d;
                        if (px >= 0 && px < image.width() && py >= 0 && py < image.height())
                            sum += (from.pixel(px, py) >> (8 * c)) & 0xff;
                    }
                    mean |= uint32_t(sum / (2 * r + 1)) << (8 * c);
                }
                image.setPixel(x, y, mean);
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
    return image;
}

// Random premultiplied pixels; in black, like a shadow, when `black`.
QImage noise(QSize size, quint32 seed, bool black = false) {
    QRandomGenerator random(seed);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = random.bounded(256);
            const auto channel = [&] { return black ? 0 : random.bounded(alpha + 1); };
            image.setPixel(x, y, qRgba(channel(), channel(), channel(), alpha));
        }
    return image;
}

} // namespace

// Every channel of every pixel as the definition has it, also where the box is wider than
// the picture, on pictures of one row or column, and on black ones (only alpha to blur).
TEST(SoftShadowTest, TheBlurIsTheThreeBoxPassesOfItsDefinition) {
    struct Case {
        QSize size;
        double radius;
    };
    for (const Case& c : {Case{{1, 1}, 3}, Case{{40, 1}, 4}, Case{{1, 33}, 2}, Case{{37, 23}, 2.5},
                          Case{{64, 48}, 9}, Case{{9, 70}, 30}, Case{{120, 90}, 1}}) {
        for (const bool black : {false, true}) {
            const QImage picture =
                noise(c.size, quint32(c.size.width() * 131 + c.size.height()), black);
            QImage fast = picture;
            SoftShadow::blur(fast, c.radius);
            EXPECT_EQ(fast, blurredByDefinition(picture, c.radius))
                << c.size.width() << "x" << c.size.height() << " r " << c.radius
                << (black ? " black" : "");
        }
    }
}

// A shadow is laid where asked and fades out within its margin.
TEST(SoftShadowTest, ARoundedShadowIsDarkestUnderTheShapeAndClearBeyondItsReach) {
    QImage canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    SoftShadow::paintRoundedRect(painter, QRectF(50, 50, 100, 100), 10, QColor(0, 0, 0, 200), 8,
                                 QPointF(0, 4));
    painter.end();
    EXPECT_EQ(qAlpha(canvas.pixel(100, 104)), 200);
    EXPECT_EQ(qAlpha(canvas.pixel(100, 40)), 0);
    EXPECT_EQ(qAlpha(canvas.pixel(100, 170)), 0);
    EXPECT_GT(qAlpha(canvas.pixel(100, 152)), 0);
    EXPECT_LT(qAlpha(canvas.pixel(100, 152)), 200);
}
