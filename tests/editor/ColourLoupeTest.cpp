/*
 * Checks where the colour loupe is placed and what it paints. Placement is plain arithmetic on the
 * pointer and the view; painting goes through a sampled neighbourhood drawn onto a transparent
 * image, whose pixels are then read back.
 */
#include "editor/ColourLoupe.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace quillane {
namespace {

TEST(ColourLoupe, keeps_beside_the_pointer_and_inside_the_view) {
    const QRectF view(0, 0, 800, 600);
    struct Case {
        const char* name;
        QPointF pointer;
        QPointF centre;
    };
    // The loupe sits 66 right of the pointer and 66 above it, then is held 60 from the top and
    // sides and 84 from the bottom. For (0, 600) the height 534 becomes 516; for (770, 30) the
    // point (836, -36) becomes (740, 60).
    const Case cases[] = {
        {"room all round: up and right", {300, 300}, {366, 234}},
        {"bottom-left corner", {0, 600}, {66, 516}},
        {"30 pt in from the top-right: over the pointer", {770, 30}, {740, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColourLoupe::centre(c.pointer, view), c.centre);
    }
    // A view too small for the loupe puts it in the middle of the room there is.
    EXPECT_EQ(ColourLoupe::centre({10, 10}, QRectF(0, 0, 100, 120)), QPointF(50, 48));
}

TEST(ColourLoupe, paints_the_magnified_pixels_and_nothing_beyond_its_area) {
    QImage picture(11, 11, QImage::Format_ARGB32);
    picture.fill(qRgb(0, 0, 255));
    picture.setPixel(5, 5, qRgb(255, 0, 0));
    const auto neighbourhood = ColourSampler::neighbourhood(picture, QPointF(5, 5), 5);
    ASSERT_TRUE(neighbourhood.has_value());

    QImage canvas(400, 400, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    const QPointF centre(200, 180);
    {
        // The painter must be gone before the pixels are read, since its destructor ends the
        // painting.
        QPainter painter(&canvas);
        ColourLoupe::draw(painter, *neighbourhood, centre);
    }
    EXPECT_EQ(canvas.pixelColor(200, 180), QColor(255, 0, 0));  // the centre cell, magnified
    EXPECT_EQ(canvas.pixelColor(165, 180), QColor(0, 0, 255));   // a neighbour cell

    // The capsule under the circle: dark ground with white hex text on it.
    bool white = false;
    bool dark = false;
    for (int x = 165; x < 235; ++x)
        for (int y = 238; y < 252; ++y) {
            const QColor c = canvas.pixelColor(x, y);
            white |= c.red() > 230 && c.green() > 230 && c.alpha() > 230;
            dark |= c.red() < 40 && c.alpha() > 180;
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(dark);

    const QRect area = ColourLoupe::area(centre).toAlignedRect();
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (!area.contains(x, y)) {
                // Stopping at the first stray pixel avoids a flood of failures from a canvas of
                // 160,000 pixels.
                ASSERT_EQ(qAlpha(canvas.pixel(x, y)), 0) << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace quillane
