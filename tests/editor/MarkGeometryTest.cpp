/*
 * Checks the geometry of marks without rendering a document: which points hit them, how far their
 * bounds reach, and how they move, copy and lay out text. The expected numbers follow from the
 * style, mainly half the line width, plus the slack that a caller allows around a mark. Tables and
 * direct comparisons pin the limits themselves, so a change from "at most" to "less than" shows up
 * as a failure.
 */
#include "MarkFixtures.h"

#include "editor/ArrowMark.h"
#include "editor/ColourTagMark.h"
#include "editor/NumberedMark.h"
#include "editor/ShapeMark.h"
#include "editor/StrokeMark.h"
#include "editor/TextLayout.h"
#include "editor/TextMark.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

using test::solid;

// Takes its style by value, so the outlined style it is given can be used again unchanged in the
// same table.
ToolStyle filled(ToolStyle style) {
    style.isFilled = true;
    return style;
}

TEST(MarkGeometry, hit_tests_per_mark_kind) {
    const ToolStyle thin = solid(Qt::red, 4);
    // The slack is the extra distance at which a point still counts as a hit, in the same units as
    // the mark.
    struct Case {
        const char* name;
        MarkPtr mark;
        QPointF point;
        double slack;
        bool hits;
    };
    // A line is hit up to half its width plus the slack, limit included. The arrow, 4 wide with
    // slack 1, reaches 2 + 1 = 3, so 3 hits and 3.5 misses; the outlined rectangle reaches x = 100
    // + 2 + 2 = 104. The doubled point makes a segment of no length, which must not upset the
    // distance to the next one. A stroke without points is never hit, even with slack 100.
    const Case cases[] = {
        {"outlined ellipse: the corner of its box near the edge",
         std::make_shared<ShapeMark>(ShapeMark::Shape::ellipse, QRectF(0, 0, 100, 50), thin), {1, 1}, 2, true},
        {"filled ellipse: not that corner",
         std::make_shared<ShapeMark>(ShapeMark::Shape::ellipse, QRectF(0, 0, 100, 50), filled(thin)), {1, 1}, 2, false},
        {"filled ellipse: its middle",
         std::make_shared<ShapeMark>(ShapeMark::Shape::ellipse, QRectF(0, 0, 100, 50), filled(thin)), {50, 25}, 0, true},
        {"filled rectangle: inside", std::make_shared<ShapeMark>(ShapeMark::Shape::rectangle, QRectF(0, 0, 100, 50), filled(thin)),
         {99, 49}, 0, true},
        {"filled rectangle: never outside, whatever the slack",
         std::make_shared<ShapeMark>(ShapeMark::Shape::rectangle, QRectF(0, 0, 100, 50), filled(thin)), {101, 25}, 10, false},
        {"outlined rectangle: not its open middle",
         std::make_shared<ShapeMark>(ShapeMark::Shape::rectangle, QRectF(0, 0, 100, 50), thin), {50, 25}, 2, false},
        {"outlined rectangle: its band with slack",
         std::make_shared<ShapeMark>(ShapeMark::Shape::rectangle, QRectF(0, 0, 100, 50), thin), {104, 25}, 2, true},
        {"outlined sliver: anywhere in the grown box",
         std::make_shared<ShapeMark>(ShapeMark::Shape::rectangle, QRectF(0, 0, 4, 50), thin), {2, 25}, 0, true},
        {"arrow: within half the width and the slack", std::make_shared<ArrowMark>(QPointF(0, 0), QPointF(100, 0), thin),
         {50, 3}, 1, true},
        {"arrow: beyond", std::make_shared<ArrowMark>(QPointF(0, 0), QPointF(100, 0), thin), {50, 3.5}, 1, false},
        {"stroke with a doubled point", std::make_shared<StrokeMark>(std::vector<QPointF>{{0, 0}, {0, 0}, {10, 0}}, solid(Qt::red, 2), false),
         {5, 1}, 0, true},
        {"stroke of one point", std::make_shared<StrokeMark>(std::vector<QPointF>{{5, 5}}, solid(Qt::red, 2), false),
         {7, 5}, 1, true},
        {"stroke of no points", std::make_shared<StrokeMark>(std::vector<QPointF>{}, thin, false), {0, 0}, 100, false},
        {"badge of width 2 has radius 4", std::make_shared<NumberedMark>(QPointF(0, 0), solid(Qt::red, 2)), {4.5, 0}, 1, true},
        {"badge: beyond its radius", std::make_shared<NumberedMark>(QPointF(0, 0), solid(Qt::red, 2)), {6, 0}, 1, false},
        {"text: its box grown by the slack", std::make_shared<TextMark>("Hello", QPointF(10, 100), thin), {9, 99}, 2, true},
        {"text: below its box", std::make_shared<TextMark>("Hello", QPointF(10, 100), thin), {12, 40}, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mark->hitTest(c.point, c.slack), c.hits) << c.name;
}

TEST(MarkGeometry, bounds_per_mark_kind) {
    // An outline reaches half its width beyond the rectangle: 6 / 2 = 3, so 10 becomes 7 and 20
    // becomes 26.
    EXPECT_EQ(ShapeMark(ShapeMark::Shape::rectangle, QRectF(10, 10, 20, 20), solid(Qt::red, 6)).bounds(),
              QRectF(7, 7, 26, 26));
    // A filled shape gets no such margin. Its rectangle is given here with negative sizes, as when
    // dragged down and to the left, and must come back with positive ones.
    EXPECT_EQ(ShapeMark(ShapeMark::Shape::rectangle, QRectF(30, 30, -20, -20), filled(solid(Qt::red, 6))).bounds(),
              QRectF(10, 10, 20, 20));
    // A width of 2 would give a radius of 1, but a badge is kept at a radius of at least 4.
    EXPECT_EQ(NumberedMark(QPointF(0, 0), solid(Qt::red, 2)).bounds(), QRectF(-4, -4, 8, 8));
    // With no points there is nothing to enclose, so not even half the line width is added.
    EXPECT_EQ(StrokeMark({}, solid(Qt::red), false).bounds(), QRectF(0, 0, 0, 0));
    EXPECT_EQ(StrokeMark({{0, 0}, {10, 20}}, solid(Qt::red, 2), false).bounds(), QRectF(-1, -1, 12, 22));
    const ArrowMark arrow(QPointF(0, 0), QPointF(90, 0), solid(Qt::red, 4));
    EXPECT_DOUBLE_EQ(arrow.headLength(), 20);  // min(40.5, 24, max(20, 14))
    // The arrow's box grows by 10 on each side, half the head's length of 20: from -10 to 100
    // along the line and from -10 to 10 across it.
    EXPECT_EQ(arrow.bounds(), QRectF(-10, -10, 110, 20));
}

TEST(MarkGeometry, moved_and_cloned_marks_are_independent) {
    auto mark = std::make_shared<ArrowMark>(QPointF(0, 0), QPointF(10, 10), solid(Qt::red));
    const MarkPtr copy = mark->clone();
    // translated() changes the mark itself, so the copy made beforehand must still hold the old
    // start.
    mark->translated(QPointF(5, -5));
    EXPECT_EQ(mark->start, QPointF(5, -5));
    EXPECT_EQ(static_cast<ArrowMark&>(*copy).start, QPointF(0, 0));
    EXPECT_NE(copy.get(), mark.get());
}

TEST(ColourTags, size_placement_and_resampling) {
    const ToolStyle one = solid(Qt::red, 1);
    const ColourTagMark big(QPointF(100, 100), Qt::blue, QSizeF(4000, 3000), one);
    // The tag grows with the picture: at unit 4 its pill is 592 by 176, which is four times 148 by
    // 44.
    EXPECT_EQ(big.unit, 4);
    EXPECT_EQ(big.pill().size(), QSizeF(592, 176));
    EXPECT_EQ(big.hex, "#0000FF");

    // The anchor is only 10 from the right and upper edges, so the label is held back until it
    // just fits, with its origin at (3408, 2824).
    const ColourTagMark corner(QPointF(3990, 2990), Qt::blue, QSizeF(4000, 3000), one);
    EXPECT_EQ(corner.labelOrigin, QPointF(4000 - 592, 3000 - 176));

    // The width sets the scale within limits: 3 is cut to 2.5 and 0.2 is raised to 0.5.
    EXPECT_EQ(ColourTagMark(QPointF(0, 0), Qt::blue, QSizeF(100, 100), solid(Qt::red, 3)).tagScale(), 2.5);
    EXPECT_EQ(ColourTagMark(QPointF(0, 0), Qt::blue, QSizeF(100, 100), solid(Qt::red, 0.2)).tagScale(), 0.5);

    // Upper half blue, lower half red: moved up, the tag names blue.
    QImage picture = test::plain(100, 100, Qt::red);
    // Image rows count from the top, so rows 0 to 49 are the upper half in picture space. The
    // unnamed painter ends with this statement, before the picture is read.
    QPainter(&picture).fillRect(0, 0, 100, 50, Qt::blue);
    ColourTagMark tag(QPointF(10, 10), Qt::red, QSizeF(100, 100), one);
    // Moves the anchor to y = 310, far above a picture 100 high. Resampling must take the nearest
    // colour inside, here blue, and leave the anchor where it was moved.
    tag.translated(QPointF(0, 300));
    tag.resample(picture);
    EXPECT_EQ(tag.hex, "#0000FF");
    EXPECT_EQ(tag.anchor, QPointF(10, 310));
}

TEST(TextMarks, layout_of_lines_sizes_and_colour) {
    ToolStyle style = solid(QColor::fromRgbF(1, 0, 0, 0.5f));
    style.fontSize = 40;
    const TextMark empty("", QPointF(10, 100), style);
    const TextMark one("A", QPointF(10, 100), style);
    const TextMark two("A\nB", QPointF(10, 100), style);
    EXPECT_GT(empty.bounds().height(), 30);
    // An empty text keeps the height of one line and a width of at least 3, so it still has a box
    // of its own.
    EXPECT_EQ(empty.bounds().height(), one.bounds().height());
    EXPECT_GE(empty.bounds().width(), 3);
    EXPECT_EQ(empty.bounds().top() + empty.bounds().height(), 100);  // hangs down from the top-left
    EXPECT_NEAR(two.bounds().height(), 2 * one.bounds().height(), 1);
    // Two hundred wide letters stay on one line, because only a line break in the text itself
    // starts a new one.
    const TextMark longLine(QString(200, u'W'), QPointF(0, 0), style);
    EXPECT_EQ(longLine.bounds().height(), one.bounds().height());  // never wraps by itself

    ToolStyle tiny = style;
    // A size of 0 is laid out as if it were 1, so both styles must measure the same.
    tiny.fontSize = 0;
    ToolStyle onePixel = style;
    onePixel.fontSize = 1;
    EXPECT_EQ(TextLayout::size("abc", tiny), TextLayout::size("abc", onePixel));

    EXPECT_EQ(TextLayout::colour(style).alphaF(), 1);  // opacity replaces the colour's own alpha
    // Both flags are set together to show that neither one switches the other off.
    ToolStyle both = style;
    both.isBold = both.isItalic = true;
    EXPECT_TRUE(TextLayout::font(both).bold());
    EXPECT_TRUE(TextLayout::font(both).italic());
}

} // namespace
} // namespace quillane
