// A turned card is drawn in bands of rows, and a card at rest from a picture turned once: both
// must look like the card turned by the painter in one piece, with no seam between bands and
// no row drawn twice, at any pixel ratio.
#include "lineui/TurnedLayer.h"

#include "CardPictures.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

const QRectF& bounds = cardBounds;

struct Case {
    double ratio;
    double degrees;
    QPointF at;
};

class TurnedLayerTest : public testing::TestWithParam<Case> {};

TEST_P(TurnedLayerTest, bands_and_kept_picture_draw_what_one_turned_piece_draws) {
    const Case c = GetParam();
    const QImage source = cardPicture(bounds);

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
    EXPECT_LE(colourDifference(whole, banded).second, 2);

    // Placed on whole pixels: where the origin lies between them, at the nearest one.
    const QPointF nearest = QPointF((c.at * c.ratio).toPoint()) / c.ratio;
    QImage wholeThere = canvas(c.ratio);
    {
        QPainter painter(&wholeThere);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(nearest);
        painter.rotate(c.degrees);
        painter.drawImage(bounds, source);
    }
    QImage kept = canvas(c.ratio);
    QPainter painter(&kept);
    painter.translate(c.at);
    TurnedLayer layer;
    layer.draw(painter, source, bounds, c.degrees);
    painter.end();
    EXPECT_LE(colourDifference(wholeThere, kept).second, 2);
}

INSTANTIATE_TEST_SUITE_P(Angles, TurnedLayerTest,
                         testing::Values(Case{1, 3.4, {150, 40}}, Case{1, -2.2, {150.4, 40.7}},
                                         Case{2, 1.7, {150, 40}}, Case{1.25, -0.8, {150, 40}},
                                         Case{2, 0, {150.5, 40}}));

} // namespace
