#include "SurfaceFixture.h"

#include "capture/CaptureBar.h"
#include "capture/CaptureInk.h"
#include "capture/CapturePainter.h"
#include "capture/OverlayActions.h"
#include "capture/SurfaceControl.h"

namespace quillane {
namespace {

using test::SurfaceFixture;

class SurfaceRenderTest : public SurfaceFixture {};

int grey(QRgb pixel) {
    return qGray(pixel);
}

TEST_F(SurfaceRenderTest, outside_the_selection_is_dimmed_inside_it_is_not) {
    auto surface = makeSurface(QColor(200, 200, 200));
    const QRectF selection(frame.x() + 400, frame.y() + 300, 500, 300);
    surface->setSelection(selection);
    const QImage image = render(*surface);
    const QRgb outside = image.pixel(pixel({100, 600}));
    const QRgb inside = image.pixel(pixel({650, 450}));
    EXPECT_EQ(grey(inside), 200);
    EXPECT_NEAR(grey(outside), int(200 * (1 - CapturePainter::dimAlpha)), 2);
    // The frame: soft clay on the edge, a dark rim one point outside it.
    const QRgb edge = image.pixel(pixel({400, 450}));
    EXPECT_GT(qRed(edge), qBlue(edge) + 40);
    // Handles: clay circles at the corners and edge middles, none while drawing.
    const QRgb corner = image.pixel(pixel({401, 599}));
    EXPECT_GT(qRed(corner), qBlue(corner) + 40);
    const QRgb middleTop = image.pixel(pixel({650, 601}));
    EXPECT_GT(qRed(middleTop), qBlue(middleTop) + 40);
    surface->state().press = CaptureState::Drawing{selection.topLeft()};
    const QImage drawing = render(*surface);
    const QRgb noHandle = drawing.pixel(pixel({650, 602}));
    EXPECT_EQ(grey(noHandle), grey(drawing.pixel(pixel({650, 620}))));
}

TEST_F(SurfaceRenderTest, the_size_label_sits_above_the_area_or_inside_near_the_top) {
    const QSizeF box(90, 20);
    EXPECT_EQ(CapturePainter::sizeLabelBox(QRectF(100, 100, 200, 100), box, 1080),
              QRectF(100, 206, 90, 20));
    // Too near the top: inside, just below the top edge.
    EXPECT_EQ(CapturePainter::sizeLabelBox(QRectF(100, 900, 200, 170), box, 1080),
              QRectF(100, 1044, 90, 20));
    // The whole screen: at the top left inside it.
    EXPECT_EQ(CapturePainter::sizeLabelBox(QRectF(0, 0, 1920, 1080), box, 1080),
              QRectF(0, 1054, 90, 20));
    // A thin strip at the bottom never goes below 4 points.
    EXPECT_EQ(CapturePainter::sizeLabelBox(QRectF(0, 0, 1920, 1070), box, 1080),
              QRectF(0, 1044, 90, 20));

    auto surface = makeSurface();
    surface->setSelection(QRectF(frame.x() + 100, frame.y() + 100, 1280, 720));
    EXPECT_EQ(CapturePainter::sizeText(*surface, QRectF(0, 0, 1280, 720)), "1280 × 720");
    EXPECT_EQ(CapturePainter::sizeText(*surface, QRectF(0, 0, 100.5, 20)), "101 × 20");
    OverlayActions::setAspect(*surface, CropAspect::sixteenNine);
    EXPECT_EQ(CapturePainter::sizeText(*surface, QRectF(0, 0, 1280, 720)), "16:9  1280 × 720");
}

TEST_F(SurfaceRenderTest, a_hovered_window_is_undimmed_and_framed_weakly_without_handles) {
    const PickableWindow window{42, QRectF(frame.x() + 200, frame.y() + 200, 300, 200), "Term", false};
    auto surface = makeSurface(QColor(200, 200, 200), {window});
    SurfaceControl::setHovered(*surface, window);
    const QImage image = render(*surface);
    EXPECT_EQ(grey(image.pixel(pixel({350, 300}))), 200);
    // No handle at the corner: just inside it the picture shows.
    EXPECT_EQ(grey(image.pixel(pixel({203, 397}))), 200);
}

TEST_F(SurfaceRenderTest, the_toolbar_follows_light_and_dark) {
    auto surface = makeSurface(QColor(128, 128, 128));
    const CaptureBar::Bar bar = CaptureBar::layout(*surface);
    const QPoint inCapsule = pixel(bar.capsule.topLeft() + QPointF(30, 4));
    surface->setAppearance(false);
    const int light = grey(render(*surface).pixel(inCapsule));
    surface->setAppearance(true);
    const int dark = grey(render(*surface).pixel(inCapsule));
    EXPECT_GT(light, 230);
    EXPECT_LT(dark, 60);
}

TEST_F(SurfaceRenderTest, a_taken_colour_is_the_pixel_under_the_click) {
    QImage backdrop(frame.size().toSize(), QImage::Format_ARGB32);
    backdrop.fill(Qt::white);
    // Column 100, row 200 counted from the bottom.
    backdrop.setPixel(100, backdrop.height() - 200 - 1, qRgb(255, 0, 0));
    CaptureSurface surface(backdrop, screen, {});
    OverlayActions::armColour(surface);
    SurfaceControl::takeColour(surface, QPointF(frame.width(), 10)); // on the right edge: nothing
    EXPECT_TRUE(surface.state().colourAiming);
    SurfaceControl::takeColour(surface, QPointF(100.7, 200.2));
    ASSERT_TRUE(surface.state().colourResult);
    EXPECT_EQ(surface.state().colourResult->colour, QColor(255, 0, 0));
    EXPECT_EQ(CaptureBar::middleLabel(surface), "#FF0000");
}

// The separate stretches of ink met along one line of pixels.
int inkRuns(const QList<bool>& line) {
    int runs = 0;
    for (qsizetype i = 0; i < line.size(); ++i)
        runs += line[i] && (i == 0 || !line[i - 1]) ? 1 : 0;
    return runs;
}

// The language chip's globe as painted, one pixel a point: its outline, the two sides of a
// meridian and three parallels are lines of their own, so that it reads as a globe and not
// as a circle with a stroke through it.
TEST_F(SurfaceRenderTest, the_language_chips_globe_shows_meridians_and_parallels) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        auto surface = makeSurface();
        surface->setAppearance(dark);
        const CaptureBar::Bar bar = CaptureBar::layout(*surface);
        const QImage image = render(*surface);
        const QRectF body = surface->toWidget(
            QRectF(bar.language.x(), bar.language.y(), bar.language.width() - bar.languageMenu.width(),
                   bar.language.height()));
        const QPoint centre = body.center().toPoint();
        const int ground = qGray(image.pixel(int(body.left()) + 2, centre.y()));
        const int ink = CaptureInk::ink(dark, 0.92).lightness();
        ASSERT_GT(std::abs(ink - ground), 100);
        const auto inked = [&](int x, int y) {
            return std::abs(qGray(image.pixel(x, y)) - ground) > std::abs(ink - ground) * 2 / 5;
        };
        const int half = 7; // the glyph is 13 pt across
        int mostDown = 0;        // down one column
        int mostAcrossUpper = 0; // across one row of the upper half
        int mostAcrossLower = 0;
        for (int d = -half; d <= half; ++d) {
            QList<bool> column;
            QList<bool> row;
            for (int e = -half; e <= half; ++e) {
                column.append(inked(centre.x() + d, centre.y() + e));
                row.append(inked(centre.x() + e, centre.y() + d));
            }
            mostDown = std::max(mostDown, inkRuns(column));
            if (d < 0)
                mostAcrossUpper = std::max(mostAcrossUpper, inkRuns(row));
            else if (d > 0)
                mostAcrossLower = std::max(mostAcrossLower, inkRuns(row));
        }
        EXPECT_GE(mostDown, 5) << "a column should cross the outline twice and three parallels";
        EXPECT_GE(mostAcrossUpper, 4) << "a row of the upper half should cross the outline and a meridian twice";
        EXPECT_GE(mostAcrossLower, 4) << "a row of the lower half should cross the outline and a meridian twice";
    }
}

} // namespace
} // namespace quillane
