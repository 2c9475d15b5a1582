// The zoom window's geometry rules, in upward coordinates: the 8 pt resize bands, resizing
// against the minimums and the visible frame, keeping a dragged window on the screen, and
// hanging it under an anchor.
#include "lineui/ZoomWindow.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

using Edge = ZoomWindow::Edge;

// With y growing upward, the top side is at 440 and the bottom at 0. The band limits tested below
// follow from this size: 640 - 8 = 632 on the right and 440 - 8 = 432 at the top.
const QSizeF window(640, 440);
// A screen's visible frame with a 24 pt panel at its top: 1920 × 1056 from (0, 0).
const QRectF visible(0, 0, 1920, 1056);

struct EdgeCase {
    const char* name;
    QPointF point;
    std::optional<Edge> expected;
};

TEST(ZoomGeometry, the_bands_are_eight_points_wide_and_corners_win) {
    // A band holds the points less than 8 from its side, so the limit itself belongs to the body.
    // A point such as (4, 436) lies in the left and the top band at once and has to come out as
    // the corner, not as either side.
    const EdgeCase cases[] = {
        {"inside the left band", {7.9, 220}, Edge::left},
        {"exactly eight from the left is body", {8, 220}, std::nullopt},
        {"just past the band is body", {8.1, 220}, std::nullopt},
        {"inside the right band", {632.1, 220}, Edge::right},
        {"exactly eight from the right is body", {632, 220}, std::nullopt},
        {"inside the bottom band", {320, 7.9}, Edge::bottom},
        {"exactly eight from the bottom is body", {320, 8}, std::nullopt},
        {"inside the top band", {320, 432.1}, Edge::top},
        {"exactly eight from the top is body", {320, 432}, std::nullopt},
        {"top left corner square", {4, 436}, Edge::topLeft},
        {"bottom left corner square", {4, 4}, Edge::bottomLeft},
        {"top right corner square", {636, 436}, Edge::topRight},
        {"bottom right corner square", {636, 4}, Edge::bottomRight},
        {"the middle", {320, 220}, std::nullopt},
    };
    for (const EdgeCase& c : cases)
        EXPECT_EQ(ZoomWindow::edgeAt(c.point, window), c.expected) << c.name;
}

TEST(ZoomGeometry, an_unpinned_window_has_no_edges) {
    ZoomWindow zoom(new QWidget);
    zoom.resize(640, 440);
    // The point lies well inside the left band, so the pin alone decides the answer. keyable()
    // follows the pin in both directions.
    EXPECT_EQ(zoom.edge({4, 220}), std::nullopt);
    zoom.setPinned(true);
    EXPECT_EQ(zoom.edge({4, 220}), Edge::left);
    EXPECT_TRUE(zoom.keyable());
    zoom.setPinned(false);
    EXPECT_FALSE(zoom.keyable());
}

// The delta is the movement of the pointer, not the growth of the window. A positive height means
// upward, which makes the window taller at its top edge and shorter at its bottom edge.
struct ResizeCase {
    const char* name;
    QRectF frame;
    Edge edge;
    QSizeF delta;
    QRectF expected;
};

TEST(ZoomGeometry, resizing_keeps_the_opposite_sides_and_the_minimums_then_cuts_to_the_visible_frame) {
    const QRectF f(200, 200, 640, 440);
    // The minimum is applied first, against the side that stays. Pulling the left edge in by 500
    // would leave 140 of width; it is raised to 280, and as the right side stays at 840 the left
    // one lands on 560. The cut comes second and has the last word: a frame at (1800, 950) keeps
    // 1920 - 1800 = 120 by 1056 - 950 = 106, under both minimums.
    const ResizeCase cases[] = {
        {"right edge out by 40", f, Edge::right, {40, 0}, {200, 200, 680, 440}},
        {"left edge in keeps the right side", f, Edge::left, {100, 0}, {300, 200, 540, 440}},
        {"left edge past the minimum stops at 280", f, Edge::left, {500, 0}, {560, 200, 280, 440}},
        {"top edge up keeps the bottom", f, Edge::top, {0, 40}, {200, 200, 640, 480}},
        {"bottom edge up keeps the top", f, Edge::bottom, {0, 100}, {200, 300, 640, 340}},
        {"bottom edge past the minimum stops at 180", f, Edge::bottom, {0, 400}, {200, 460, 640, 180}},
        {"top edge down past the minimum stops at 180", f, Edge::top, {0, -400}, {200, 200, 640, 180}},
        {"a corner moves both", f, Edge::topRight, {10, 20}, {200, 200, 650, 460}},
        {"bottom left corner", f, Edge::bottomLeft, {-10, -20}, {190, 180, 650, 460}},
        {"right side cut at the visible frame", f, Edge::right, {2000, 0}, {200, 200, 1720, 440}},
        {"top cut at the visible frame", f, Edge::top, {0, 2000}, {200, 200, 640, 856}},
        {"the cut may go below the minimum", {1800, 950, 300, 200}, Edge::bottomLeft, {0, 0},
         {1800, 950, 120, 106}},
        {"left and bottom are not limited", f, Edge::left, {-400, 0}, {-200, 200, 1040, 440}},
    };
    for (const ResizeCase& c : cases)
        EXPECT_EQ(ZoomWindow::resized(c.frame, c.edge, c.delta, visible), c.expected) << c.name;
    // With no visible frame to cut against, the frame comes back as it was, even though the delta
    // asks for 40 more.
    EXPECT_EQ(ZoomWindow::resized(f, Edge::right, {40, 0}, std::nullopt), f) << "without a screen";
}

struct ClampCase {
    const char* name;
    QPointF origin;
    QPointF expected;
};

TEST(ZoomGeometry, a_dragged_window_keeps_60_points_left_44_below_and_8_inside_right_and_top) {
    // Origins are the bottom left corner. An x of 60 - 640 = -580 puts the right side at 60, and a
    // y of 44 - 440 = -396 puts the top at 44, so a strip of the window stays within reach. On the
    // right and at the top the whole window stays inside, which gives the limits 1272 and 608.
    const ClampCase cases[] = {
        {"in the middle it goes where it is dragged", {500, 300}, {500, 300}},
        {"far to the left keeps 60 points on screen", {-5000, 300}, {60 - 640, 300}},
        {"far below keeps 44 points on screen", {500, -5000}, {500, 44 - 440}},
        {"far to the right stops 8 inside", {5000, 300}, {1920 - 8 - 640, 300}},
        {"far up stops 8 under the top", {500, 5000}, {500, 1056 - 8 - 440}},
    };
    for (const ClampCase& c : cases)
        EXPECT_EQ(ZoomWindow::clamped(c.origin, window, visible), c.expected) << c.name;
    EXPECT_EQ(ZoomWindow::clamped({-5000, 3}, window, std::nullopt), QPointF(-5000, 3));
}

struct PlaceCase {
    const char* name;
    QPointF anchor;
    QPointF expected;
};

TEST(ZoomGeometry, the_preview_hangs_16_under_its_anchor_and_keeps_12_from_the_sides) {
    // The window is centred on the anchor, then x is held between 12 and 1268. At x = 332 the
    // centred value is exactly 12, so both branches agree. With the anchor at y = 300, hanging
    // under it would give 300 - 440 - 16 = -156, so the window goes above, 22 over the anchor. At
    // y = 1070 the result 614 is lowered to 604.
    const PlaceCase cases[] = {
        {"under a card in the middle", {960, 900}, {960 - 320, 900 - 440 - 16}},
        {"a card near the left edge", {100, 900}, {12, 900 - 440 - 16}},
        {"exactly at the left limit counts as past it", {332, 900}, {12, 900 - 440 - 16}},
        {"a card near the right edge", {1900, 900}, {1920 - 640 - 12, 900 - 440 - 16}},
        {"a card so low the preview goes above it", {960, 300}, {640, 322}},
        {"an anchor above the visible frame keeps 12 under its top", {960, 1070}, {640, 1056 - 440 - 12}},
    };
    for (const PlaceCase& c : cases)
        EXPECT_EQ(ZoomWindow::placedOrigin(c.anchor, visible, window), c.expected) << c.name;
    // No screen means no position at all, not a default one, so a caller has to handle the empty
    // result.
    EXPECT_EQ(ZoomWindow::placedOrigin({960, 900}, std::nullopt, window), std::nullopt);
}

TEST(ZoomGeometry, each_edge_has_its_resize_cursor) {
    // Opposite sides and opposite corners share a cursor. The F diagonal runs from top left to
    // bottom right and the B diagonal from top right to bottom left.
    EXPECT_EQ(ZoomWindow::cursor(Edge::left), Qt::SizeHorCursor);
    EXPECT_EQ(ZoomWindow::cursor(Edge::right), Qt::SizeHorCursor);
    EXPECT_EQ(ZoomWindow::cursor(Edge::top), Qt::SizeVerCursor);
    EXPECT_EQ(ZoomWindow::cursor(Edge::bottom), Qt::SizeVerCursor);
    EXPECT_EQ(ZoomWindow::cursor(Edge::topLeft), Qt::SizeFDiagCursor);
    EXPECT_EQ(ZoomWindow::cursor(Edge::bottomRight), Qt::SizeFDiagCursor);
    EXPECT_EQ(ZoomWindow::cursor(Edge::topRight), Qt::SizeBDiagCursor);
    EXPECT_EQ(ZoomWindow::cursor(Edge::bottomLeft), Qt::SizeBDiagCursor);
}

} // namespace
} // namespace quillane
