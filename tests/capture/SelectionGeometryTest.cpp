/*
 * Runs SelectionGeometry's static functions on plain rectangles, with no window or screen, and
 * compares the answers within a hundredth of a point. The rectangles are y-up: the origin is the
 * bottom-left corner and a larger y is nearer the top. Drawing, resizing, moving and reshaping
 * share one 1000 by 800 area, while hit testing uses a frame of its own that does not start at x
 * 0.
 */
#include "capture/SelectionGeometry.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

using Handle = SelectionGeometry::Handle;

const QRectF bounds(0, 0, 1000, 800);

void expectRect(const QRectF& actual, const QRectF& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 0.01);
    EXPECT_NEAR(actual.y(), expected.y(), 0.01);
    EXPECT_NEAR(actual.width(), expected.width(), 0.01);
    EXPECT_NEAR(actual.height(), expected.height(), 0.01);
}

struct DrawCase {
    const char* name;
    QPointF from, to;
    std::optional<double> ratio;
    QRectF expected;
};

TEST(SelectionGeometry, drawing_holds_the_ratio_and_the_screen) {
    // With a ratio, the drawn side that asks for the larger rectangle decides: 300 high at 16:9
    // needs 533.333 across, more than the drawn 400, so the width grows. The square asks for 840
    // but has 800 - 40 = 760 above its start corner, so both sides become 760.
    const DrawCase cases[] = {
        {"free", {0, 0}, {400, 300}, std::nullopt, {0, 0, 400, 300}},
        {"sixteen_nine_widens", {0, 0}, {400, 300}, 16.0 / 9, {0, 0, 533.333, 300}},
        {"nine_sixteen_from_height", {0, 0}, {300, 700}, 9.0 / 16, {0, 0, 393.75, 700}},
        {"square_shrunk_to_the_room_above", {60, 40}, {900, 780}, 1.0, {60, 40, 760, 760}},
        {"down_and_left_keeps_the_start_corner", {500, 500}, {300, 400}, std::nullopt,
         {300, 400, 200, 100}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(SelectionGeometry::rectangle(c.from, c.to, c.ratio, bounds), c.expected);
    }
}

struct ResizeCase {
    const char* name;
    QRectF rect;
    Handle handle;
    QPointF pointer;
    std::optional<double> ratio;
    QRectF expected;
};

TEST(SelectionGeometry, handles_resize_by_their_edges) {
    // An edge handle with a ratio grows the other side evenly about its middle: width 500 needs
    // height 281.25 around y 212.5, so the bottom lands at 71.875. In the top case the middle x of
    // 945 leaves 55 to the right edge, which limits the width to 110 and the height to 195.556.
    const ResizeCase cases[] = {
        {"right_at_sixteen_nine", {100, 100, 400, 225}, Handle::right, {600, 0}, 16.0 / 9,
         {100, 71.875, 500, 281.25}},
        {"top_at_nine_sixteen_held_by_the_edge", {900, 100, 90, 160}, Handle::top, {945, 400},
         9.0 / 16, {890, 100, 110, 195.556}},
        {"free_left", {100, 100, 400, 225}, Handle::left, {40, 0}, std::nullopt,
         {40, 100, 460, 225}},
        {"free_right_stops_eight_short", {100, 100, 400, 225}, Handle::right, {50, 0},
         std::nullopt, {100, 100, 8, 225}},
        {"corner_with_ratio_draws_from_the_opposite_corner", {100, 100, 400, 225},
         Handle::topRight, {500, 500}, 1.0, {100, 100, 400, 400}},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(SelectionGeometry::resized(c.rect, c.handle, c.pointer, c.ratio, bounds),
                   c.expected);
    }
}

TEST(SelectionGeometry, moving_keeps_the_size_on_the_screen) {
    // The move alone would give x -150 and y 800; x is held at 0 and y at 800 - 225 = 575.
    expectRect(SelectionGeometry::moved({100, 100, 400, 225}, {-250, 700}, bounds),
               {0, 575, 400, 225});
}

TEST(SelectionGeometry, handles_are_hit_within_nine_points_corners_first) {
    const QRectF frame(1920, 0, 1280, 1024);
    // The selection is in screen coordinates but the pointer is relative to the frame, so its
    // bottom-left corner is hit at 2020 - 1920 = 100.
    const QRectF selection(2020, 100, 200, 100);
    EXPECT_EQ(SelectionGeometry::handle({100, 109}, selection, frame), Handle::bottomLeft);
    EXPECT_EQ(SelectionGeometry::handle({100, 109.01}, selection, frame), std::nullopt);
    EXPECT_EQ(SelectionGeometry::handle({200, 195}, selection, frame), Handle::top);
    EXPECT_EQ(SelectionGeometry::handle({200, 150}, selection, frame), std::nullopt);
    // A selection so small that a corner and an edge middle are both in reach.
    const QRectF tiny(1930, 10, 6, 6);
    // The left edge's middle is 3 points away and the top-left corner about 4.2, yet the corner
    // wins.
    EXPECT_EQ(SelectionGeometry::handle({13, 13}, tiny, frame), Handle::topLeft);
}

TEST(SelectionGeometry, reshaping_needs_a_ratio_and_a_width) {
    EXPECT_EQ(SelectionGeometry::reshaped({10, 10, 100, 50}, std::nullopt, bounds), std::nullopt);
    EXPECT_EQ(SelectionGeometry::reshaped({10, 10, 0, 50}, 1.0, bounds), std::nullopt);
    expectRect(*SelectionGeometry::reshaped({10, 10, 100, 50}, 1.0, bounds), {10, 10, 100, 100});
    // Past the top of the screen the whole is shrunk evenly.
    expectRect(*SelectionGeometry::reshaped({0, 700, 400, 50}, 4.0, bounds), {0, 700, 400, 100});
    // Keeping the width of 400 would need as much height, but 800 - 750 leaves 50, so both sides
    // shrink to 50.
    expectRect(*SelectionGeometry::reshaped({0, 750, 400, 20}, 1.0, bounds), {0, 750, 50, 50});
}

} // namespace
} // namespace quillane
