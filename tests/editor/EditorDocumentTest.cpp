/*
 * Runs EditorDocument through tagged edits, undo and redo, crops and the mosaic cache, and checks
 * the history depth, picture and marks left behind. Time comes from a clock the fixture controls,
 * so pauses between edits are numbers and no test waits. Marks are held by shared pointer, which
 * lets a test tell a mark changed in place from a copy. Picture coordinates count from the
 * bottom-left, opposite to image rows.
 */
#include "MarkFixtures.h"

#include "editor/ArrowMark.h"
#include "editor/ColourTagMark.h"
#include "editor/EditorDocument.h"
#include "editor/MosaicMark.h"
#include "editor/ShapeMark.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

using test::solid;

// The clock lambda reads now at each call. now is declared before document because members are
// initialised in that order, and a call from the constructor would otherwise read an unset value.
class Document : public ::testing::Test {
protected:
    qint64 now = 1'000'000;
    EditorDocument document{test::plain(100, 80), [this] { return now; }};

    void editAt(qint64 time, const std::optional<QString>& tag) {
        now = time;
        document.beginEdit(tag);
    }
    MarkPtr arrow(QPointF a, QPointF b) { return std::make_shared<ArrowMark>(a, b, solid(Qt::red, 2)); }
};

TEST_F(Document, tagged_runs_join_within_1_2_seconds_of_the_latest_edit) {
    struct Step {
        qint64 at;
        std::optional<QString> tag;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        size_t undoSteps;
    };
    // The window is measured from the latest edit, not the first: the long drag ends 3300 ms after
    // its start but has gaps of 1100 ms, so it stays one step. The pause from 1000 to 2300 is 1300
    // ms and opens a second one.
    const Case cases[] = {
        {"three slider moves 0.5 s apart", {{0, "style-width"}, {500, "style-width"}, {1000, "style-width"}}, 1},
        {"a fourth after a 1.3 s pause",
         {{0, "style-width"}, {500, "style-width"}, {1000, "style-width"}, {2300, "style-width"}}, 2},
        {"a long drag without a pause", {{0, "color"}, {1100, "color"}, {2200, "color"}, {3300, "color"}}, 1},
        {"colour then width", {{0, "color"}, {300, "style-width"}}, 2},
        {"colour, untagged, colour", {{0, "color"}, {100, std::nullopt}, {200, "color"}}, 3},
        {"untagged edits never join", {{0, std::nullopt}, {1, std::nullopt}}, 2},
    };
    for (const Case& c : cases) {
        EditorDocument fresh(test::plain(10, 10), [this] { return now; });
        for (const Step& step : c.steps) {
            now = 1'000'000 + step.at;
            fresh.beginEdit(step.tag);
        }
        EXPECT_EQ(fresh.undoDepth(), c.undoSteps) << c.name;
    }
}

TEST_F(Document, undo_ends_a_run_and_redo_gives_back_an_equal_copy) {
    editAt(now, "color");
    document.undo();
    // Had the undone run still been open, this edit would have joined it and left the depth at 0.
    // It opens a step and the next edit joins that, hence 1.
    editAt(now + 100, "color");
    editAt(now + 100, "color");
    EXPECT_EQ(document.undoDepth(), 1u);  // after undo the next tagged edit starts afresh

    EditorDocument marks(test::plain(10, 10));
    marks.undo();
    marks.redo();  // empty histories: nothing happens
    const MarkPtr mark = arrow({1, 1}, {8, 8});
    marks.add(mark);
    marks.undo();
    EXPECT_TRUE(marks.marks().empty());
    marks.redo();
    ASSERT_EQ(marks.marks().size(), 1u);
    // Redo puts in a copy, so a pointer kept from before the undo no longer names the document's
    // mark.
    EXPECT_NE(marks.marks()[0], mark);
    EXPECT_EQ(static_cast<ArrowMark&>(*marks.marks()[0]).end, QPointF(8, 8));
    marks.undo();
    marks.beginEdit();
    EXPECT_FALSE(marks.canRedo());  // every edit empties the redo history
}

TEST_F(Document, crop_rectangles_and_refusals) {
    struct Case {
        const char* name;
        QRectF rect;
        std::optional<QSize> size;  // none: refused
    };
    // The first spans 10.2 to 50.1, which grows to 10 to 51, so 41 wide; 10.7 to 40.3 grows to 10
    // to 41, so 31 high. The narrow one would grow to a full pixel, 5 to 6, so its width is judged
    // before the growing.
    const Case cases[] = {
        {"grown to whole pixels", QRectF(QPointF(10.2, 10.7), QPointF(50.1, 40.3)), QSize(41, 31)},
        {"cut to the picture first", QRectF(-20, -20, 60, 50), QSize(40, 30)},
        {"less than a pixel wide", QRectF(5.3, 5, 0.4, 10), std::nullopt},
        {"the whole picture", QRectF(0, 0, 100, 80), std::nullopt},
        {"outside the picture", QRectF(200, 200, 10, 10), std::nullopt},
    };
    for (const Case& c : cases) {
        EditorDocument fresh(test::plain(100, 80));
        EXPECT_EQ(fresh.crop(c.rect), c.size.has_value()) << c.name;
        EXPECT_EQ(fresh.source().size(), c.size.value_or(QSize(100, 80))) << c.name;
        EXPECT_EQ(fresh.undoDepth(), c.size ? 1u : 0u) << c.name;
    }
}

TEST_F(Document, crop_keeps_the_picture_rows_and_moves_drops_and_restores_marks) {
    QImage picture = test::plain(100, 80, Qt::red);
    QPainter(&picture).fillRect(0, 0, 100, 40, Qt::blue);  // upper half blue
    EditorDocument doc(picture);
    const MarkPtr inside = arrow({20, 50}, {30, 60});
    const MarkPtr straddling = arrow({5, 5}, {60, 5});
    const MarkPtr outside = arrow({90, 5}, {95, 10});
    for (const MarkPtr& m : {inside, straddling, outside})
        doc.add(m);
    // Keeps y 0 to 70 from the bottom, which drops the ten uppermost rows. The remaining marks
    // shift left by 10 in place, so the pointers held here see the new positions.
    ASSERT_TRUE(doc.crop(QRectF(10, 0, 50, 70)));
    EXPECT_EQ(doc.source().size(), QSize(50, 70));
    EXPECT_EQ(test::at(doc.source(), 0, 69), QColor(Qt::blue));
    EXPECT_EQ(test::at(doc.source(), 0, 0), QColor(Qt::red));
    ASSERT_EQ(doc.marks().size(), 2u);
    EXPECT_EQ(doc.marks()[0], inside);
    EXPECT_EQ(static_cast<ArrowMark&>(*inside).start, QPointF(10, 50));
    EXPECT_EQ(static_cast<ArrowMark&>(*straddling).start, QPointF(-5, 5));  // partly outside: kept whole

    // The history must hold the marks at their old places, since the crop moved the shared ones.
    doc.undo();
    EXPECT_EQ(doc.source().size(), QSize(100, 80));
    ASSERT_EQ(doc.marks().size(), 3u);
    EXPECT_EQ(static_cast<ArrowMark&>(*doc.marks()[2]).start, QPointF(90, 5));
}

TEST_F(Document, a_crop_gives_mosaics_the_new_pictures_blocks) {
    EditorDocument doc(test::checkerboard(64));
    ToolStyle style = solid(Qt::red, 10);
    style.blockSize = 8;
    auto mosaic = std::make_shared<MosaicMark>(std::vector<QPointF>{{20, 20}}, style, *doc.pixelated(8), QSizeF(64, 64));
    doc.add(mosaic);
    ASSERT_TRUE(doc.crop(QRectF(16, 16, 32, 32)));
    // 32 pixels in blocks of 8 make 4 a side.
    EXPECT_EQ(mosaic->layer.size(), QSize(4, 4));
    EXPECT_EQ(mosaic->pixelSize, QSizeF(32, 32));
}

TEST_F(Document, the_mosaic_cache_keeps_four_sizes_evicting_the_oldest_made) {
    EditorDocument doc(test::plain(5, 100));
    EXPECT_EQ(doc.pixelated(16)->size(), QSize(1, 6));  // 5 wide: still one pixel
    EditorDocument cache(test::plain(200, 100));
    cache.pixelated(2.4);
    // 2.4 rounds to 2 and 1 is raised to 2, so both share one entry.
    cache.pixelated(1);
    EXPECT_EQ(cache.pixelOrder(), std::vector<int>({2}));
    for (double size : {8, 12, 16, 20})
        cache.pixelated(size);
    EXPECT_EQ(cache.pixelOrder(), std::vector<int>({8, 12, 16, 20}));
    cache.pixelated(8);  // a hit does not renew
    cache.pixelated(24);
    EXPECT_EQ(cache.pixelOrder(), std::vector<int>({12, 16, 20, 24}));
    cache.pixelated(8);
    EXPECT_EQ(cache.pixelOrder(), std::vector<int>({16, 20, 24, 8}));
    cache.pixelated(2.5);  // rounds half away from zero to 3
    EXPECT_EQ(cache.pixelOrder().back(), 3);
}

TEST_F(Document, stored_extremes_cannot_exhaust_the_mosaic_or_the_marks) {
    EditorDocument doc(test::plain(300, 200));
    // The cache lists its sizes as int, and C++ leaves converting NaN or 1e300 to int undefined,
    // so a size has to be brought into range first.
    for (double block : {1e300, -1e300, qQNaN(), qInf()})
        ASSERT_TRUE(doc.pixelated(block).has_value()) << block;
    EXPECT_EQ(doc.pixelated(1e300)->size(), QSize(1, 1));
    auto wide = std::make_shared<ShapeMark>(ShapeMark::Shape::rectangle, QRectF(1, 1, 5, 5), solid(Qt::red, 1e300));
    doc.add(wide);
    EXPECT_EQ(wide->style.width, 600);
}

} // namespace
} // namespace quillane
