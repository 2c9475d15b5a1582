// The glass frame read back in pixels, light and dark: the material fills exactly the chosen
// shape behind the content, the gradient rim and the outer hairline lie over the content, and
// nothing the content paints beyond the frame is cut off.
#include "uikit/Edge.h"
#include "uikit/Glass.h"
#include "uikit/LinePalette.h"
#include "support/ColourAssertions.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace quillane;
using quillane::test::near;

namespace {

constexpr int scale = 4;  // pixels a point: a half-point hairline covers two whole rows
const QColor backdrop(40, 120, 200);
const QColor content(220, 30, 30);
const QRectF box(20, 15, 60, 30);

QImage canvas() {
    QImage image(100 * scale, 60 * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(backdrop);
    return image;
}

// The colour `over` laid on the opaque `under`, as a painter composes it.
QColor blended(const QColor& under, const QColor& over) {
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(under);
    QPainter painter(&pixel);
    painter.fillRect(QRect(0, 0, 1, 1), over);
    painter.end();
    return pixel.pixelColor(0, 0);
}

// The pixel under a point given in points relative to the box's top-left corner.
QColor at(const QImage& image, QPointF inBox) {
    const QPointF point = (box.topLeft() + inBox) * scale;
    return image.pixelColor(int(point.x()), int(point.y()));
}

struct Shape {
    const char* name;
    double radius;
    bool circle, capsule;
    // Points (relative to the box) the material must cover, and points it must leave alone.
    QList<QPointF> inside, outside;
};

// A 60 x 30 box: its circle is 30 across in the middle, its capsule's ends are half circles of
// radius 15, and a radius of 8 rounds the corners of the rectangle.
const Shape shapes[] = {
    {"circle", 0, true, false, {{30, 24}, {17, 15}}, {{5, 15}, {55, 15}, {1, 1}, {-2, 15}}},
    {"circle wins over capsule and radius", 8, true, true, {{30, 24}, {17, 15}}, {{5, 15}, {55, 15}, {1, 1}}},
    {"capsule", 0, false, true, {{5, 15}, {55, 15}, {30, 24}}, {{1, 1}, {3, 3}, {58, 27}, {-2, 15}}},
    {"capsule ignores the radius", 8, false, true, {{5, 15}, {30, 24}}, {{3, 3}, {1, 1}}},
    {"rounded rectangle", 8, false, false, {{3, 3}, {5, 3}, {1, 15}, {30, 24}}, {{1, 1}, {59, 29}, {-2, 15}}},
    {"radius 0: square corners", 0, false, false, {{1, 1}, {59, 29}, {1, 15}, {30, 24}}, {{-2, 15}, {30, -2}}},
};

// Material, then the content, then the rims: the way every control wears the frame.
QImage framed(const Shape& shape, const QRectF& contentRect, bool dark) {
    QImage image = canvas();
    QPainter painter(&image);
    Glass::paintBehind(painter, box, shape.radius, shape.circle, shape.capsule, dark);
    painter.fillRect(contentRect, content);
    Glass::paintOver(painter, box, shape.radius, shape.circle, shape.capsule, dark);
    return image;
}

} // namespace

TEST(Glass, the_material_fills_exactly_the_shape_behind_the_content) {
    const QRectF middle(box.center() - QPointF(3, 3), QSizeF(6, 6));
    for (const bool dark : {false, true})
        for (const Shape& shape : shapes) {
            const QImage image = framed(shape, middle, dark);
            const QColor material = blended(backdrop, LinePalette::ultraThinMaterial(dark));
            const std::string name = std::string(shape.name) + (dark ? ", dark" : ", light");
            for (const QPointF& point : shape.inside)
                EXPECT_TRUE(near(at(image, point), material)) << name << " at " << point.x() << "," << point.y();
            for (const QPointF& point : shape.outside)
                EXPECT_TRUE(near(at(image, point), backdrop, 0)) << name << " at " << point.x() << "," << point.y();
            EXPECT_TRUE(near(at(image, {30, 15}), content, 0)) << name << ": the content shows above the material";
        }
}

TEST(Glass, the_rims_lie_over_the_content_and_clip_nothing) {
    // Content reaching 3 pt past the box on every side, under the rims.
    const QRectF wide = box.adjusted(-3, -3, 3, 3);
    for (const bool dark : {false, true})
        for (const Shape& shape : shapes) {
            const QImage image = framed(shape, wide, dark);
            const std::string name = std::string(shape.name) + (dark ? ", dark" : ", light");
            // On the outline straight above and below the centre: the highlight at the top, the
            // faint end of the gradient at the bottom (the first pixel row inside the box).
            EXPECT_TRUE(near(at(image, {30, 0.1}), blended(content, Edge::top().in(dark)))) << name << ": top rim";
            EXPECT_TRUE(near(at(image, {30, 29.9}), blended(content, Edge::bottom().in(dark))))
                << name << ": bottom rim";
            // Half a point outside the outline: the hairline alone (its outer row).
            EXPECT_TRUE(near(at(image, {30, -0.6}), blended(content, Edge::rim().in(dark)))) << name << ": hairline";
            // Within the frame and past the hairline the content is untouched.
            EXPECT_TRUE(near(at(image, {30, 15}), content, 0)) << name << ": middle";
            EXPECT_TRUE(near(at(image, {30, -2}), content, 0)) << name << ": beyond the frame";
            EXPECT_TRUE(near(at(image, {-2, 15}), content, 0)) << name << ": beyond the frame";
        }
}

TEST(Glass, light_has_a_dark_hairline_and_a_strong_highlight_and_dark_the_reverse) {
    const QRectF wide = box.adjusted(-3, -3, 3, 3);
    const QImage light = framed(shapes[2], wide, false), dark = framed(shapes[2], wide, true);
    const auto lightness = [](const QColor& colour) { return colour.lightnessF(); };
    EXPECT_LT(lightness(at(light, {30, -0.6})), lightness(content)) << "light: the hairline darkens";
    EXPECT_GT(lightness(at(dark, {30, -0.6})), lightness(content)) << "dark: the hairline lightens";
    const double lightLift = lightness(at(light, {30, 0.1})) - lightness(content);
    const double darkLift = lightness(at(dark, {30, 0.1})) - lightness(content);
    EXPECT_GT(lightLift, 2 * darkLift) << "the top highlight is strong in light, faint in dark";
    EXPECT_GT(darkLift, 0);
    EXPECT_GT(lightness(at(light, {30, 0.1})), lightness(at(light, {30, 29.9}))) << "brighter at the top";
}

TEST(Glass, square_corners_are_stroked_to_their_points) {
    // A plain stroke is mitred: the hairline covers the outermost corner pixel whole, where a
    // bevelled join would cut it in half.
    const QImage image = framed(shapes[5], box.adjusted(-3, -3, 3, 3), false);
    EXPECT_TRUE(near(at(image, {-0.7, -0.7}), blended(content, Edge::rim().in(false))));
}
