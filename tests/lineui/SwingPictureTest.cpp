// A swinging card is turned from its resting picture brought down to the screen's density.
// Turned, it must land where the resting picture would and look like it; it is kept from frame
// to frame and follows a new resting picture.
#include "lineui/SwingPicture.h"
#include "lineui/TurnedLayer.h"

#include "CardPictures.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

const QRectF& bounds = cardBounds;

QImage turned(const QImage& source, double screenRatio, double degrees) {
    QImage screen = canvas(screenRatio);
    QPainter painter(&screen);
    painter.translate(150, 40);
    TurnedLayer::drawTurning(painter, source, bounds, degrees);
    return screen;
}

struct Case {
    double restingRatio;
    double screenRatio;
    double degrees;
};

class SwingPictureTest : public testing::TestWithParam<Case> {};

TEST_P(SwingPictureTest, turns_like_the_resting_picture_at_the_screens_density) {
    const Case c = GetParam();
    const QImage resting = cardPicture(bounds, c.restingRatio);
    SwingPicture swing;
    const QImage& picture = swing.of(resting, c.screenRatio);
    EXPECT_EQ(picture.devicePixelRatio(), c.screenRatio);
    EXPECT_NEAR(picture.width() / c.screenRatio, bounds.width(), 1);
    EXPECT_NEAR(picture.height() / c.screenRatio, bounds.height(), 1);

    // Misplaced or misscaled, the lines of text and the border would miss by whole pixels.
    const double mean = colourDifference(turned(resting, c.screenRatio, c.degrees),
                                         turned(picture, c.screenRatio, c.degrees)).first;
    EXPECT_LT(mean, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Densities, SwingPictureTest,
                         testing::Values(Case{2, 1, 6.5}, Case{2, 1, -1.2}, Case{4, 2, 3.1}, Case{2.5, 1.25, 16}));

TEST(SwingPicture, IsKeptWhileTheRestingPictureStaysAndFollowsANewOne) {
    const QImage resting = cardPicture(bounds, 2);
    SwingPicture swing;
    const qint64 first = swing.of(resting, 1).cacheKey();
    EXPECT_EQ(swing.of(resting, 1).cacheKey(), first) << "made again for a frame";

    const QImage redrawn = cardPicture(bounds, 2, QColor(200, 40, 40));
    const QImage& now = swing.of(redrawn, 1);
    EXPECT_NE(now.cacheKey(), first);
    EXPECT_GT(colourDifference(turned(resting, 1, 2), turned(now, 1, 2)).first, 2) << "still shows the old picture";
}

// Brought down to half its density, each pixel of a picture is what a smooth scaling by half
// makes of the two by two beneath it, with odd sizes too (the last row or column is half a
// pixel's worth), and edges fade out, not into dark.
TEST(SwingPicture, HalvedEachPixelIsTheMeanOfTheFourBeneathIt) {
    for (const QSizeF size : {QSizeF(160, 120), QSizeF(160.5, 120.5), QSizeF(33.5, 20)}) {
        const QRectF area(QPointF(0, 0), size);
        QImage resting = cardPicture(area, 2);
        SwingPicture swing;
        QImage halved = swing.of(resting, 1);
        const QSize pixels((resting.width() + 1) / 2, (resting.height() + 1) / 2);
        ASSERT_EQ(halved.size(), pixels);
        QImage smooth(pixels, QImage::Format_ARGB32_Premultiplied);
        smooth.fill(Qt::transparent);
        resting.setDevicePixelRatio(1);
        {
            QPainter painter(&smooth);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.scale(0.5, 0.5);
            painter.drawImage(QPointF(0, 0), resting);
        }
        halved.setDevicePixelRatio(1);
        const auto [mean, largest] = colourDifference(halved, smooth);
        EXPECT_LT(mean, 0.5) << size.width() << "x" << size.height() << ", largest " << largest;
        EXPECT_NEAR(qAlpha(halved.pixel(0, 0)), qAlpha(smooth.pixel(0, 0)), 1);
    }
}

TEST(SwingPicture, ARestingPictureAtTheScreensDensityIsUsedAsItIs) {
    const QImage resting = cardPicture(bounds, 1);
    SwingPicture swing;
    EXPECT_EQ(swing.of(resting, 1).cacheKey(), resting.cacheKey());
}

} // namespace
