// A swinging card is turned from its resting picture brought down to the screen's density.
// Turned, it must land where the resting picture would and look like it; it is kept from frame
// to frame and follows a new resting picture.
#include "lineui/SwingPicture.h"
#include "lineui/TurnedLayer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>

using namespace quillane;

namespace {

const QRectF bounds(-90, -10, 180, 220);

// A card with lines of dark "text" on an opaque body inside a translucent margin.
QImage restingPicture(double ratio, QColor ink = QColor(30, 30, 30)) {
    QImage picture((bounds.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(QColor(0, 0, 0, 40));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(250, 246, 238));
    painter.setPen(QPen(QColor(60, 90, 160), 3));
    painter.drawRoundedRect(QRectF(12, 20, bounds.width() - 24, bounds.height() - 36), 10, 10);
    for (int line = 0; line < 8; ++line)
        painter.fillRect(QRectF(24, 40 + 20 * line, bounds.width() - 48, 4), ink);
    return picture;
}

QImage turned(const QImage& source, double screenRatio, double degrees) {
    QImage canvas((QSizeF(300, 300) * screenRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(screenRatio);
    canvas.fill(QColor(40, 90, 150));
    QPainter painter(&canvas);
    painter.translate(150, 40);
    TurnedLayer::drawTurning(painter, source, bounds, degrees);
    return canvas;
}

// Mean and largest difference of any channel, over every pixel.
std::pair<double, int> difference(const QImage& a, const QImage& b) {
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

struct Case {
    double restingRatio;
    double screenRatio;
    double degrees;
};

class SwingPictureTest : public testing::TestWithParam<Case> {};

TEST_P(SwingPictureTest, turns_like_the_resting_picture_at_the_screens_density) {
    const Case c = GetParam();
    const QImage resting = restingPicture(c.restingRatio);
    SwingPicture swing;
    const QImage& picture = swing.of(resting, c.screenRatio);
    EXPECT_EQ(picture.devicePixelRatio(), c.screenRatio);
    EXPECT_NEAR(picture.width() / c.screenRatio, bounds.width(), 1);
    EXPECT_NEAR(picture.height() / c.screenRatio, bounds.height(), 1);

    // Misplaced or misscaled, the lines of text and the border would miss by whole pixels.
    const auto [mean, largest] = difference(turned(resting, c.screenRatio, c.degrees),
                                            turned(picture, c.screenRatio, c.degrees));
    EXPECT_LT(mean, 1.5);
    EXPECT_LT(largest, 110);
}

INSTANTIATE_TEST_SUITE_P(Densities, SwingPictureTest,
                         testing::Values(Case{2, 1, 6.5}, Case{2, 1, -1.2}, Case{4, 2, 3.1}, Case{2.5, 1.25, 16}));

TEST(SwingPicture, IsKeptWhileTheRestingPictureStaysAndFollowsANewOne) {
    const QImage resting = restingPicture(2);
    SwingPicture swing;
    const qint64 first = swing.of(resting, 1).cacheKey();
    EXPECT_EQ(swing.of(resting, 1).cacheKey(), first) << "made again for a frame";

    const QImage redrawn = restingPicture(2, QColor(200, 40, 40));
    const QImage& now = swing.of(redrawn, 1);
    EXPECT_NE(now.cacheKey(), first);
    EXPECT_GT(difference(turned(resting, 1, 2), turned(now, 1, 2)).first, 2) << "still shows the old picture";
}

TEST(SwingPicture, ARestingPictureAtTheScreensDensityIsUsedAsItIs) {
    const QImage resting = restingPicture(1);
    SwingPicture swing;
    EXPECT_EQ(swing.of(resting, 1).cacheKey(), resting.cacheKey());
}

} // namespace
