/*
 * Flattens documents holding known marks and checks the resulting pixels. Each test builds a plain
 * or checkered picture, adds marks, renders through EditorRenderer::flatten and reads points with
 * the fixture's at(), which counts y from the bottom. Because y grows upwards, the top() of a
 * mark's rectangle is its lower edge on the picture and bottom() its upper edge.
 */
#include "MarkFixtures.h"

#include "editor/ArrowMark.h"
#include "editor/ColourTagMark.h"
#include "editor/EditorDocument.h"
#include "editor/EditorRenderer.h"
#include "editor/MosaicMark.h"
#include "editor/NumberedMark.h"
#include "editor/ShapeMark.h"
#include "editor/StrokeMark.h"
#include "editor/TextMark.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

using test::at;
using test::solid;

// A failed flatten is recorded as a test failure and yields a null image, so the caller carries on
// instead of reading an empty optional.
QImage flat(EditorDocument& document) {
    const std::optional<QImage> image = EditorRenderer::flatten(document);
    EXPECT_TRUE(image.has_value());
    return image ? *image : QImage();
}

// The limits leave room for slight blending, yet white and mid-grey both fail on green and blue.
bool isRed(const QColor& c) {
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

TEST(Flatten, each_mark_lands_where_picture_space_says) {
    struct Case {
        const char* name;
        MarkPtr mark;
        QPoint inked;
        QPoint clear;
    };
    ToolStyle filledRed = solid(Qt::red, 4);
    filledRed.isFilled = true;
    // Each case pairs a point that must be inked with a nearby one that must stay white. The
    // outline of the ellipse, 6 wide, covers y 7 to 13 at x = 130, and its centre at y = 40 is
    // open. The badge has radius 20: (186, 30) lies 16 from its centre, clear of the label, and
    // (170, 55) lies 25 away.
    const Case cases[] = {
        {"filled rectangle at the bottom", std::make_shared<ShapeMark>(ShapeMark::Shape::rectangle, QRectF(10, 5, 30, 20), filledRed),
         {25, 10}, {25, 40}},
        {"outlined ellipse", std::make_shared<ShapeMark>(ShapeMark::Shape::ellipse, QRectF(100, 10, 60, 60), solid(Qt::red, 6)),
         {130, 10}, {130, 40}},
        {"arrow along y = 50", std::make_shared<ArrowMark>(QPointF(20, 50), QPointF(150, 50), solid(Qt::red, 6)),
         {60, 50}, {60, 60}},
        {"pen stroke near the top", std::make_shared<StrokeMark>(std::vector<QPointF>{{10, 90}, {100, 92}, {190, 90}}, solid(Qt::red, 4), false),
         {100, 91}, {100, 80}},
        {"a single-point highlighter dot", std::make_shared<StrokeMark>(std::vector<QPointF>{{50, 70}}, solid(Qt::red, 10), true),
         {52, 72}, {58, 78}},
        {"badge", std::make_shared<NumberedMark>(QPointF(170, 30), solid(Qt::red, 40)), {186, 30}, {170, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh picture for every case, so that no mark can ink or hide another's test points.
        EditorDocument document(test::plain(200, 100));
        document.add(c.mark);
        const QImage image = flat(document);
        EXPECT_TRUE(isRed(at(image, c.inked.x(), c.inked.y()))) << at(image, c.inked.x(), c.inked.y()).name().toStdString();
        EXPECT_EQ(at(image, c.clear.x(), c.clear.y()), QColor(Qt::white));
    }
}

TEST(Flatten, text_reads_the_right_way_up_inside_its_box) {
    EditorDocument document(test::plain(200, 100));
    ToolStyle style = solid(Qt::black);
    style.fontSize = 40;
    auto mark = std::make_shared<TextMark>("T", QPointF(20, 90), style);
    document.add(mark);
    const QImage image = flat(document);
    const QRect box = mark->bounds().toAlignedRect();
    int inkTop = 0, inkBottom = 0;  // dark pixels in the upper and lower halves of the box
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            if (at(image, x, y).lightness() > 100)
                continue;
            // No ink may fall outside the text's box, apart from one pixel for rounding and soft
            // edges.
            ASSERT_TRUE(box.adjusted(-1, -1, 1, 1).contains(x, y)) << x << "," << y;
            // Only the middle third is counted, where the stem runs the full height and the bar
            // adds to the upper half.
            if (x > box.left() + box.width() / 3 && x < box.right() - box.width() / 3)
                (y > box.center().y() ? inkTop : inkBottom) += 1;
        }
    // A "T": its bar is at the top, so more ink above the middle than below, unless mirrored.
    EXPECT_GT(inkTop, 0);
    EXPECT_GT(inkBottom, 0);
    // Eight rows below the upper edge lies the bar of the "T". Dark pixels across more than a
    // third of the box rule out the stem, which would be the only ink here if the letter were
    // upside down.
    int barRow = 0;
    for (int x = box.left(); x <= box.right(); ++x)
        barRow += at(image, x, box.bottom() - 8).lightness() < 100 ? 1 : 0;
    EXPECT_GT(barRow, box.width() / 3);
}

TEST(Flatten, badges_are_numbered_in_paint_order_and_reach_no_further_than_the_picture) {
    EditorDocument document(test::plain(100, 100));
    auto first = std::make_shared<NumberedMark>(QPointF(20, 20), solid(Qt::red, 30));
    auto second = std::make_shared<NumberedMark>(QPointF(50, 50), solid(Qt::red, 30));
    auto third = std::make_shared<NumberedMark>(QPointF(80, 80), solid(Qt::red, 30));
    for (const auto& badge : {first, second, third})
        document.add(badge);
    // Taking the first badge away must close the gap: the others, added second and third, become 1
    // and 2.
    document.remove(first);
    flat(document);
    EXPECT_EQ(second->number, 1);
    EXPECT_EQ(third->number, 2);

    // This rectangle runs from x = 90 to 140 on a picture 100 wide. The part beyond the edge is
    // cut off, and the result does not grow to hold it.
    auto overhanging = std::make_shared<ShapeMark>(ShapeMark::Shape::rectangle, QRectF(90, 0, 50, 10), solid(Qt::red));
    overhanging->style.isFilled = true;
    document.add(overhanging);
    EXPECT_EQ(flat(document).size(), QSize(100, 100));
    EXPECT_TRUE(isRed(at(flat(document), 99, 5)));
}

TEST(Flatten, a_light_badge_is_labelled_in_black_and_a_dark_one_in_white) {
    EXPECT_EQ(EditorMark::contrastInk(QColor(255, 240, 120)), QColor(Qt::black));
    EXPECT_EQ(EditorMark::contrastInk(QColor(120, 0, 0)), QColor(Qt::white));

    // A three-digit label is shrunk to stay inside its badge.
    EditorDocument document(test::plain(200, 200, Qt::black));
    // All the badges share one spot, so the last one, numbered 100, covers the rest and its three
    // digits are what is measured.
    for (int i = 0; i < 100; ++i)
        document.add(std::make_shared<NumberedMark>(QPointF(100, 100), solid(QColor(120, 0, 0), 40)));
    const QImage image = flat(document);
    int label = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (at(image, x, y).lightness() > 200) {
                ++label;
                // The half added to each coordinate measures from the pixel's centre. The badge is
                // 40 wide, so its label must stay within 20 of the middle.
                EXPECT_LT(std::hypot(x + 0.5 - 100, y + 0.5 - 100), 20) << x << "," << y;
            }
    // Without a label the loop above would have nothing to check and would pass, so a minimum of
    // light pixels is required.
    EXPECT_GT(label, 20);
}

TEST(Flatten, a_mosaic_keeps_nothing_of_what_it_covers_whatever_its_opacity) {
    EditorDocument document(test::checkerboard(64));
    ToolStyle style = solid(Qt::red, 20);
    // If this opacity were applied, the squares would show through: over a grey of 127, white
    // would come out near 217 and black near 38, both outside the range of 60 to 195 accepted
    // below.
    style.opacity = 0.3;
    style.blockSize = 8;
    const std::optional<QImage> layer = document.pixelated(style.blockSize);
    ASSERT_TRUE(layer.has_value());
    auto mosaic = std::make_shared<MosaicMark>(std::vector<QPointF>{{10, 30}, {32, 34}, {54, 30}}, style, *layer,
                                               QSizeF(64, 64));
    document.add(mosaic);
    const QImage image = flat(document);
    const QPainterPath brush = mosaic->brush();
    int inside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QColor c = at(image, x, y);
            // A pixel counts as covered when its centre is inside the brush, and as untouched when
            // the brush misses it altogether. Those in between are soft edges and are not judged.
            if (brush.contains(QPointF(x + 0.5, y + 0.5))) {
                ++inside;
                EXPECT_TRUE(c.lightness() > 60 && c.lightness() < 195) << x << "," << y << " " << c.name().toStdString();
            } else if (!brush.intersects(QRectF(x, y, 1, 1))) {
                EXPECT_TRUE(c == Qt::black || c == Qt::white) << x << "," << y;
            }
        }
    // The path is about 45 long and 20 wide, roughly 890 pixels without its ends, so 600 shows
    // that the brush really covered an area.
    EXPECT_GT(inside, 600);
}

TEST(Flatten, a_colour_tag_names_its_pixel_on_the_picture) {
    EditorDocument document(test::plain(400, 200));
    auto tag = std::make_shared<ColourTagMark>(QPointF(50, 50), QColor(0, 200, 0), QSizeF(400, 200), solid(Qt::red, 1));
    document.add(tag);
    const QImage image = flat(document);
    const QRectF pill = tag->pill();
    // Both samples are taken from the pill's own rectangle, so they follow the tag wherever it is
    // placed. The second lies near the pill's lower right corner, away from the swatch.
    const QPointF swatch(pill.left() + 22, pill.center().y());
    EXPECT_EQ(at(image, int(swatch.x()), int(swatch.y())), QColor(0, 200, 0));
    EXPECT_LT(at(image, int(pill.right() - 12), int(pill.top() + 4)).lightness(), 70);  // the dark pill
    EXPECT_EQ(at(image, 300, 20), QColor(Qt::white));
}

} // namespace
} // namespace quillane
