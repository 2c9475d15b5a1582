/*
 * Covers reading colours out of a picture, from a point to a patch of pixels and its centre
 * colour, and then to hex text. Points count upwards from the bottom left while image rows count
 * downwards, so the test picture has different halves and a marked corner to expose a wrong flip.
 * A separate test covers the distance from a point to a segment.
 */
#include "editor/ColourSampler.h"
#include "editor/EditorGeometry.h"

#include <QImage>
#include <gtest/gtest.h>

namespace quillane {
namespace {

// Upper half blue, lower half red, and one marked pixel at the top-left corner.
QImage halves(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, row, row < height / 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
    image.setPixel(0, 0, qRgb(10, 200, 30));
    return image;
}

TEST(ColourSampler, picture_points_count_from_the_bottom_left_corner) {
    const QImage image = halves(40, 20);
    struct Case {
        const char* name;
        QPointF point;
        QString hex;
    };
    // A point belongs to the pixel it falls in: 19.99 rounds down to 19, which is row 20 - 1 - 19
    // = 0, and x 39.5 is column 39. Radius 0 gives a patch of one pixel.
    const Case cases[] = {
        {"top row reads blue", {5, 19}, "#0000FF"},
        {"bottom row reads red", {5, 0}, "#FF0000"},
        {"top-left corner", {0, 19.99}, "#0AC81E"},
        {"last column from a half pixel", {39.5, 0}, "#FF0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sample = ColourSampler::neighbourhood(image, c.point, 0);
        ASSERT_TRUE(sample.has_value());
        EXPECT_EQ(ColourSampler::hex(sample->centreColour), c.hex);
        EXPECT_EQ(sample->patch.size(), QSize(1, 1));
    }
}

TEST(ColourSampler, points_outside_the_picture_or_a_negative_radius_give_nothing) {
    const QImage image = halves(40, 20);
    struct Case {
        const char* name;
        QPointF point;
        int radius;
    };
    // Valid points run from 0 up to, but not including, the width and height. The values just
    // below zero matter because plain truncation would turn -0.5 into column 0 and accept it.
    const Case cases[] = {
        {"x at the width", {40, 5}, 0},      {"y at the height", {5, 20}, 0},
        {"x just below zero", {-0.5, 5}, 0}, {"y just below zero", {5, -0.25}, 0},
        {"negative radius", {5, 5}, -1},     {"not a number", {qQNaN(), 5}, 0},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ColourSampler::neighbourhood(image, c.point, c.radius).has_value()) << c.name;
}

TEST(ColourSampler, a_corner_patch_keeps_its_size_with_transparent_cells_beyond_the_edges) {
    const QImage image = halves(40, 20);
    const auto sample = ColourSampler::neighbourhood(image, QPointF(0, 19), 5);
    ASSERT_TRUE(sample.has_value());
    ASSERT_EQ(sample->patch.size(), QSize(11, 11));
    EXPECT_EQ(ColourSampler::hex(sample->centreColour), "#0AC81E");
    for (int row = 0; row < 11; ++row)
        for (int column = 0; column < 11; ++column) {
            // Radius 5 gives 11 cells a side with the sampled pixel at (5, 5). That pixel is the
            // picture's top-left corner, so the five rows above and five columns to the left have
            // no picture behind them.
            const bool inside = row >= 5 && column >= 5;
            EXPECT_EQ(qAlpha(sample->patch.pixel(column, row)), inside ? 255 : 0) << row << "," << column;
        }
    // The centre cell is the sampled pixel, its right neighbour the picture's next column.
    EXPECT_EQ(sample->patch.pixelColor(5, 5), QColor(10, 200, 30));
    EXPECT_EQ(sample->patch.pixelColor(6, 5), QColor(0, 0, 255));
}

TEST(ColourSampler, reads_straight_colour_out_of_premultiplied_pixels) {
    QImage image(2, 1, QImage::Format_RGBA8888_Premultiplied);
    uchar* bytes = image.scanLine(0);
    // Two pixels in R, G, B, A order. The first is full red at alpha 128, its red already
    // multiplied down to 128; dividing by the alpha restores 1.0. The second has alpha 0, where
    // that division is impossible, and must read as transparent black.
    const uchar pixels[8] = {128, 0, 0, 128, 0, 0, 0, 0};
    std::copy(pixels, pixels + 8, bytes);

    const auto half = ColourSampler::neighbourhood(image, QPointF(0, 0), 0);
    ASSERT_TRUE(half.has_value());
    EXPECT_DOUBLE_EQ(half->centreColour.redF(), 1.0);
    EXPECT_NEAR(half->centreColour.alphaF(), 0.5, 0.01);

    const auto clear = ColourSampler::neighbourhood(image, QPointF(1, 0), 0);
    ASSERT_TRUE(clear.has_value());
    EXPECT_EQ(clear->centreColour.alphaF(), 0);
    EXPECT_EQ(ColourSampler::hex(clear->centreColour), "#000000");
}

TEST(ColourSampler, hex_rounds_half_away_and_clamps_each_component) {
    // 0.5 × 255 = 127.5 rounds up to 128, hex 80. The other two components lie outside 0 to 1 and
    // are held at FF and 00.
    EXPECT_EQ(ColourSampler::hex(QColor::fromRgbF(0.5f, 1.2f, -0.1f)), "#80FF00");
    EXPECT_EQ(ColourSampler::hex(QColor::fromRgbF(1, 1, 1, 0.1f)), "#FFFFFF");
}

TEST(EditorGeometry, measures_to_the_nearest_point_of_a_segment) {
    struct Case {
        QPointF point, a, b;
        double distance;
    };
    // The outer cases are 3-4-5 triangles measured to an end point. When both ends coincide the
    // segment has no length to project onto, and the distance to that point is used.
    const Case cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 3},    // over the middle
        {{-3, 4}, {0, 0}, {10, 0}, 5},   // past the start
        {{13, -4}, {0, 0}, {10, 0}, 5},  // past the end
        {{3, 4}, {0, 0}, {0, 0}, 5},     // ends coincide
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(EditorGeometry::distance(c.point, c.a, c.b), c.distance);
}

} // namespace
} // namespace quillane
