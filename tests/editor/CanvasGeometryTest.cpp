/*
 * Checks by hand-worked numbers how a picture is placed in the editor's view and how a crop frame
 * is shaped. Two coordinate systems meet here: view points run down from the top left, picture
 * points run up from the bottom left. Crop frames are held in picture points, while their grips
 * are laid out in view points.
 */
#include "editor/CanvasGeometry.h"
#include "editor/CropFrame.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

CanvasGeometry canvas(QSizeF bounds, QSizeF picture, std::optional<double> zoom = {}, QPointF pan = {}) {
    CanvasGeometry g;
    g.bounds = bounds;
    g.picture = picture;
    g.zoom = zoom;
    g.pan = pan;
    return g;
}

TEST(CanvasGeometry, fit_zoom_and_the_picture_rectangle) {
    struct Case {
        const char* name;
        CanvasGeometry geometry;
        QRectF imageRect;
    };
    // The inset takes 24 from each side, so 548 × 448 leaves 500 × 400. The panned case centres
    // 200 × 100 at (174, 174), then adds (10, -5). A 40 × 40 view has nothing left after the inset
    // and gives an empty rectangle.
    const Case cases[] = {
        {"a small picture shows at 100 % and centred", canvas({548, 448}, {100, 50}), {224, 199, 100, 50}},
        {"a large one is fitted into the inset area", canvas({1048, 548}, {2000, 1000}), {24, 24, 1000, 500}},
        {"a zoom of its own, panned", canvas({548, 448}, {100, 50}, 2.0, {10, -5}), {184, 169, 200, 100}},
        {"no inset area: nothing", canvas({40, 40}, {100, 50}), {}},
        {"no picture: nothing", canvas({548, 448}, {}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.geometry.imageRect(), c.imageRect) << c.name;
    EXPECT_EQ(canvas({1048, 548}, {2000, 1000}).scale(), 0.5);
}

TEST(CanvasGeometry, view_points_map_to_picture_points_from_the_bottom_left) {
    const CanvasGeometry g = canvas({548, 448}, {100, 50});  // picture at (224, 199, 100, 50)
    EXPECT_EQ(g.imagePoint({224, 249}), QPointF(0, 0));      // the view's bottom-left of the picture
    EXPECT_EQ(g.imagePoint({324, 199}), QPointF(100, 50));
    EXPECT_EQ(g.imagePoint({0, 0}), QPointF(0, 50));          // outside: held to the nearest edge
    // The flip swaps the edges: picture y 0 lies at view y 249, so a height of 10 puts the view
    // rectangle's top at 239.
    EXPECT_EQ(g.viewRect(QRectF(10, 0, 20, 10)), QRectF(234, 239, 20, 10));
    EXPECT_EQ(g.pictureToView().map(QPointF(10, 10)), QPointF(234, 239));
}

TEST(CanvasGeometry, the_pan_is_held_where_the_picture_fits) {
    EXPECT_EQ(canvas({548, 448}, {100, 50}, std::nullopt, {80, 80}).clampedPan(), QPointF(0, 0));
    // 400 × 200 at 4×: 1600 × 800 in an area of 500 × 400 leaves 550 and 200 either way.
    EXPECT_EQ(canvas({548, 448}, {400, 200}, 4.0, {900, -300}).clampedPan(), QPointF(550, -200));
}

TEST(CanvasGeometry, zoom_steps_on_its_grid_and_never_below_ten_percent) {
    struct Case {
        double scale;
        double direction;
        int step;
        double next;
    };
    // The results match stepping in percent and rounding down to the grid: 55 + 10 = 65 gives 60,
    // and 55 - 10 = 45 gives 40, not 50.
    const Case cases[] = {
        {0.55, 1, 10, 0.6}, {0.55, -1, 10, 0.4}, {0.55, 1, 5, 0.6}, {0.55, -1, 5, 0.5},
        {0.1, -1, 10, 0.1}, {0.1, -1, 5, 0.1},   {0.4567, 1, 10, 0.5},
    };
    for (const Case& c : cases) {
        const CanvasGeometry g = canvas({2000, 2000}, {100, 100}, c.scale);
        EXPECT_DOUBLE_EQ(g.steppedZoom(c.direction, c.step), c.next) << c.scale << " " << c.direction;
    }
    EXPECT_EQ(CanvasGeometry::boundedZoom(9), 8);
    EXPECT_EQ(CanvasGeometry::boundedZoom(0.01), 0.05);
}

TEST(CropFrame, grips_reshape_snap_back_and_keep_the_ratio_on_corners_only) {
    const QSizeF picture(400, 300);
    const QRectF frame(100, 100, 100, 50);
    struct Case {
        const char* name;
        std::optional<int> grip;
        QPointF drag;
        std::optional<double> ratio;
        QRectF result;
    };
    // With y upwards, dragging grip 0 by (-10, -20) moves the left edge to 90 and the bottom to
    // 80. A drag of -95 would leave a width of 5, so the grabbed frame comes back. On corners the
    // width leads: 120 at ratio 2 gives a height of 60, and grip 2 holds the top at 150, so the
    // bottom drops to 90.
    const Case cases[] = {
        {"bottom-left corner", 0, {-10, -20}, {}, {90, 80, 110, 70}},
        {"top middle edge", 6, {30, 20}, {}, {100, 100, 100, 70}},
        {"right middle edge", 4, {25, 0}, {}, {100, 100, 125, 50}},
        {"past the opposite edge snaps back", 4, {-95, 0}, {}, frame},
        {"top edge ignores the ratio", 6, {0, 20}, 2.0, {100, 100, 100, 70}},
        {"top-right corner keeps the ratio from the bottom", 7, {20, 5}, 2.0, {100, 100, 120, 60}},
        {"bottom-right corner keeps the top edge", 2, {20, 0}, 2.0, {100, 90, 120, 60}},
        {"moved against the edge stops there", std::nullopt, {500, 20}, {}, {300, 120, 100, 50}},
        {"moved left out of the picture", std::nullopt, {-150, -150}, {}, {0, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        // Only the distance from the grab point counts, so the pointer may start at the frame's
        // centre even for a grip.
        const CropFrame::Grab grab{c.grip, frame, QPointF(150, 125)};
        EXPECT_EQ(CropFrame::afterGrab(grab, QPointF(150, 125) + c.drag, c.ratio, picture), c.result) << c.name;
    }
}

TEST(CropFrame, dragging_out_a_frame_and_refitting_it) {
    const QSizeF picture(400, 300);
    EXPECT_EQ(CropFrame::box({100, 100}, {50, 160}, {}, picture), QRectF(50, 100, 50, 60));
    // The width of 90 decides the height, 90 / 1.5 = 60, and the downward drag hangs the box below
    // y 100.
    EXPECT_EQ(CropFrame::box({100, 100}, {190, 20}, 1.5, picture), QRectF(100, 40, 90, 60));
    EXPECT_EQ(CropFrame::box({100, 100}, {500, 110}, {}, picture), QRectF(100, 100, 300, 10));
    // The width is kept and the height becomes 90 × 383 / 900 = 38.3, so the bottom rises to
    // 161.7.
    const QRectF refit = CropFrame::reshaped(QRectF(100, 100, 90, 100), 900.0 / 383, picture);
    EXPECT_EQ(refit.left(), 100);
    EXPECT_EQ(refit.width(), 90);
    EXPECT_NEAR(refit.height(), 38.3, 1e-9);
    EXPECT_NEAR(refit.top() + refit.height(), 200, 1e-9);  // the top edge stays
    const QList<QRectF> grips = CropFrame::grips(QRectF(10, 20, 100, 50));
    ASSERT_EQ(grips.size(), 8);
    EXPECT_EQ(grips[0].center(), QPointF(10, 70));   // bottom-left, y down
    EXPECT_EQ(grips[7].center(), QPointF(110, 20));  // top-right
}

} // namespace
} // namespace quillane
