// The capture self-test's checks of the Done bar, reading, Again and window choosing: the
// verdicts they give on measurements that should fail, and the parts that run real code here.
#include "PrintQt.h"
#include "capture/LastCapture.h"
#include "intake/PictureText.h"
#include "platform/Defaults.h"
#include "probes/AgainChecks.h"
#include "probes/DoneBarChecks.h"
#include "probes/ReadingChecks.h"
#include "probes/SurfaceDriver.h"
#include "probes/WindowChoiceChecks.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace quillane {
namespace {

// Reads a verdict by its marker alone, so a table can state whether an item holds without spelling
// out its wording. The match is case-sensitive and finds the marker anywhere in the line.
bool fails(const QString& item) {
    return item.contains(QLatin1String("WRONG"));
}

// Three buttons of a reading card, left to right, each `size` wide and the given gaps apart.
QList<QRectF> row(QSizeF size, double firstGap, double secondGap) {
    // `QRectF::right()` is x plus width, so the gaps come out exact. With 30-wide buttons and gaps
    // of 4 the boxes start at 100, 134 and 168.
    const QRectF second(100, 40, size.width(), size.height());
    const QRectF close(second.right() + firstGap, 40, size.width(), size.height());
    const QRectF done(close.right() + secondGap, 40, size.width(), size.height());
    return {second, close, done};
}

TEST(DoneBarChecks, reading_card_buttons_must_be_30_by_26_and_4_apart) {
    struct Case {
        const char* name;
        QList<QRectF> buttons;
        QString item;
    };
    // The gaps are judged on their real value and printed rounded. A gap of 4.4 is 0.4 off and
    // passes, while 4.5 is half a point off and fails, yet both print as 4. A failing line can
    // therefore show the very numbers it asks for.
    const QList<Case> cases{
        {"even", row({30, 26}, 4, 4), "row 30×26/30×26/30×26, gaps 4/4 ok"},
        {"gaps within half a point", row({30, 26}, 4.4, 4.4), "row 30×26/30×26/30×26, gaps 4/4 ok"},
        {"gap of 4.5", row({30, 26}, 4, 4.5),
         "row 30×26/30×26/30×26, gaps 4/4 WRONG (want three 30×26 boxes with 4 between them)"},
        {"too wide", row({31, 26}, 4, 4),
         "row 31×26/31×26/31×26, gaps 4/4 WRONG (want three 30×26 boxes with 4 between them)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoneBarChecks::rowItem(c.buttons[0], c.buttons[1], c.buttons[2]), c.item)
            << c.name;
}

TEST(DoneBarChecks, marks_must_be_nine_points_or_more_and_within_two_and_a_half) {
    struct Case {
        QList<std::optional<double>> heights;
        bool holds;
    };
    // The limits themselves pass: 9.0 is tall enough, and 9.0 to 11.5 is a spread of exactly 2.5.
    // The next rows each break one rule: 8.9 is too low though its spread is just 1.1, and 9.0 to
    // 11.6 spreads 2.6. A height that could not be measured fails the item, as does an empty list.
    const QList<Case> cases{
        {{9.0, 11.0, 11.5}, true},
        {{8.9, 10.0, 10.0}, false},
        {{9.0, 11.6, 10.0}, false},
        {{std::nullopt, 11.0, 11.0}, false},
        {{}, false}, // no picture to measure
    };
    for (const Case& c : cases)
        EXPECT_EQ(fails(DoneBarChecks::marksItem(c.heights)), !c.holds)
            << DoneBarChecks::marksItem(c.heights).toStdString();
    EXPECT_EQ(DoneBarChecks::marksItem({std::nullopt, 11.0, 11.0}),
              QStringLiteral("marks both none ✕ 11.0 ✓ 11.0 WRONG (want three heights within 2.5 "
                             "pt, none under 9)"));
}

// A 100 × 60 point picture on grey paper with a dark mark 11 points tall inside a 40 × 30
// button at (30, 15), y-up; the same drawn at two pixels a point.
QImage buttonPicture(double scale, bool withMark, bool cornerSpeck = false) {
    // The image is sized in pixels and the painter scaled, so the drawing below is given in points
    // at either scale. The device pixel ratio is set after painting, because a painter opened on
    // an image that already has a ratio applies it by itself and the drawing would be scaled
    // twice.
    QImage picture(QSize(100, 60) * scale, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(236, 236, 236));
    QPainter painter(&picture);
    painter.scale(scale, scale);
    if (withMark) // rows 20 … 30 from the top: y-up 30 … 40
        painter.fillRect(QRectF(45, 20, 10, 11), QColor(40, 40, 40));
    // The button's top-left corner is (30, 15) from the top of the picture as well, since 15
    // points lie above and below it. The speck at (33, 16) thus falls in the square from 30 to 36
    // across and 15 to 21 down.
    if (cornerSpeck) // inside the button's top-left 6-point square
        painter.fillRect(QRectF(33, 16, 2, 2), Qt::black);
    picture.setDevicePixelRatio(scale);
    return picture;
}

TEST(DoneBarChecks, ink_height_measures_the_mark_in_points_and_skips_the_corners) {
    const QRectF button(30, 15, 40, 30);
    // At scale 2 the mark covers 22 pixel rows, and the answer must still be 11: the height is in
    // points, not in pixels.
    for (double scale : {1.0, 2.0}) {
        const auto height = DoneBarChecks::inkHeight(button, buttonPicture(scale, true), {100, 60});
        ASSERT_TRUE(height) << scale;
        EXPECT_DOUBLE_EQ(*height, 11.0) << scale;
    }
    EXPECT_FALSE(DoneBarChecks::inkHeight(button, buttonPicture(1, false), {100, 60}));
    // The speck is the sole dark spot here, so a height of any size would mean that the corners
    // were measured.
    EXPECT_FALSE(DoneBarChecks::inkHeight(button, buttonPicture(1, false, true), {100, 60}));
    // A box 4 points wide is narrower than one 6-point corner square. It must give no height
    // rather than a wrong one, even though the picture does hold a mark elsewhere.
    EXPECT_FALSE(
        DoneBarChecks::inkHeight(QRectF(30, 15, 4, 30), buttonPicture(1, true), {100, 60}));
}

// The real floating Done bar, shown on the test display and pressed.
TEST(DoneBarChecks, the_panel_answers_its_pill_and_cross_and_nothing_beside) {
    // The rectangles are the bar, its pill and its cross, in that order. The cross ends at 953 and
    // the pill starts at 957, and the pill ends at 987, which is 13 before the bar's end at 1000.
    // No two targets overlap, so each press has a single taker.
    const DoneBarChecks::Triple bar{{600, 20, 400, 34}, {957, 24, 30, 26}, {923, 24, 30, 26}};
    EXPECT_EQ(DoneBarChecks::panelItems(bar), QStringList({"click ok", "beside ok", "cross ok"}));
}

TEST(DoneBarChecks, a_cross_over_the_pill_or_a_pill_over_the_whole_bar_fails) {
    // The ✕ laid over the pill takes the pill's press.
    const DoneBarChecks::Triple covered{{600, 20, 400, 34}, {957, 24, 30, 26}, {957, 24, 30, 26}};
    const QStringList coveredItems = DoneBarChecks::panelItems(covered);
    // The items are read by index below, so a short list has to stop the test here.
    ASSERT_EQ(coveredItems.size(), 3);
    // Read while the panel is still up (whether the server has exposed it yet is its own
    // business): the panel never takes the keyboard.
    EXPECT_TRUE(coveredItems[0].startsWith(
        QLatin1String("click WRONG (a press on the pill did nothing; visible true, key-can false, "
                      "screen-covered ")))
        << coveredItems[0].toStdString();
    // A pill from the bar's left end takes a press five points in.
    const DoneBarChecks::Triple wide{{600, 20, 400, 34}, {600, 24, 320, 26}, {923, 24, 30, 26}};
    const QStringList wideItems = DoneBarChecks::panelItems(wide);
    EXPECT_EQ(wideItems[1],
              QStringLiteral("beside WRONG (a press beside it finished the capture)"));
    EXPECT_EQ(wideItems[2],
              QStringLiteral("cross WRONG (the ✕ closed: true, but the pill also fired: true)"));
}

// The chips as a fresh overlay lays them out, then each changed the way the check must catch.
TEST(ReadingChecks, the_read_and_translate_chips_are_held_to_their_places_and_sizes) {
    const auto surface = SurfaceDriver::testSurface();
    // The surface is a pointer that may be null and its bar an optional that may be empty. Both
    // are asserted before use, so a failed setup ends the test instead of crashing it.
    ASSERT_NE(surface, nullptr);
    const auto laidOut = surface->shotBarOnScreen();
    ASSERT_TRUE(laidOut);
    using Bar = CaptureSurface::ShotBarOnScreen;
    struct Case {
        const char* name;
        std::function<void(Bar&)> change;
        bool readHolds, translateHolds;
    };
    // Each change touches one rectangle, and the two verdicts are stated apart, so a fault in one
    // chip must leave the other chip's item holding. `setWidth` keeps the left edge and `moveLeft`
    // keeps the width, which is how the read chip ends up reaching over the ✓. The menu mark may
    // end 1 point short of its chip's end, but not 1.5.
    const QList<Case> cases{
        {"as laid out", [](Bar&) {}, true, true},
        {"a translate chip only 30 wide", [](Bar& b) { b.language.setWidth(30); }, true, false},
        {"a menu mark ending 1.5 before the chip's end",
         [](Bar& b) { b.languageMenu.translate(-1.5, 0); }, true, false},
        {"a menu mark ending 1 before the chip's end",
         [](Bar& b) { b.languageMenu.translate(-1, 0); }, true, true},
        {"a read chip 29 wide", [](Bar& b) { b.read.setWidth(29); }, false, true},
        {"a read chip past the ✓", [](Bar& b) { b.read.moveLeft(b.confirm.left() - 10); }, false,
         true},
        {"a translate chip before the ratio chip's end",
         [](Bar& b) { b.language.moveLeft(b.ratio.right() - 1); }, true, false},
    };
    for (const Case& c : cases) {
        // Every case works on its own copy, so that one change does not carry over into the next.
        Bar bar = *laidOut;
        c.change(bar);
        EXPECT_EQ(fails(ReadingChecks::readButtonItem(bar)), !c.readHolds)
            << c.name << ": " << ReadingChecks::readButtonItem(bar).toStdString();
        EXPECT_EQ(fails(ReadingChecks::translateItem(bar)), !c.translateHolds)
            << c.name << ": " << ReadingChecks::translateItem(bar).toStdString();
    }
}

TEST(ReadingChecks, the_recogniser_reads_the_word_picture_and_not_a_blank_one) {
    const auto sample = ReadingChecks::sampleWords();
    ASSERT_TRUE(sample);
    EXPECT_EQ(ReadingChecks::readsItem(PictureText::recognize(*sample)),
              QStringLiteral("reads ok"));
    // A white picture must come back as an empty text, shown between quotes in the verdict. It
    // proves that the check can fail on a real recogniser's answer.
    QImage blank(520, 120, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    EXPECT_EQ(ReadingChecks::readsItem(PictureText::recognize(blank)),
              QStringLiteral("reads WRONG (read \"\")"));
}

TEST(ReadingChecks, a_paragraph_across_the_gutter_fails_the_columns) {
    // Boxes are fractions of the page. At a width of 1600 the left block runs from 20 to 660, the
    // right one from 880 to 1520, and neither crosses the line at 800. The wide block runs from
    // 0.0125 × 1600 = 20 to 0.95 × 1600 = 1520 and does cross it, so it is listed as straddling.
    const TextBlock left{QStringLiteral("a"), QRectF(0.0125, 0.3, 0.4, 0.4), 3};
    const TextBlock right{QStringLiteral("b"), QRectF(0.55, 0.3, 0.4, 0.4), 3};
    const TextBlock across{QStringLiteral("a b"), QRectF(0.0125, 0.3, 0.9375, 0.4), 3};
    EXPECT_EQ(ReadingChecks::columnsItem({left, right}, 1600, 800),
              QStringLiteral("two columns 2 blocks ok"));
    EXPECT_EQ(ReadingChecks::columnsItem({across}, 1600, 800),
              QStringLiteral("two columns 1 blocks WRONG (straddling [\"20→1520\"])"));
    // One block on its own side straddles nothing and still fails, because the count must be two
    // as well.
    EXPECT_EQ(ReadingChecks::columnsItem({left}, 1600, 800),
              QStringLiteral("two columns 1 blocks WRONG (straddling [])"));
}

TEST(ReadingChecks, the_two_column_page_reads_as_two_columns) {
    const auto page = ReadingChecks::twoColumns();
    ASSERT_TRUE(page);
    EXPECT_EQ(ReadingChecks::columnsItem(PictureText::blocks(page->image), page->image.width(),
                                         page->leftEdge + 75),
              QStringLiteral("two columns 2 blocks ok"));
}

TEST(AgainChecks, the_pill_must_end_inside_the_bar_and_right_of_the_read_chip) {
    const QRectF capsule(500, 20, 600, 34), read(700, 24, 30, 26);
    struct Case {
        double inset;
        double doneLeft;
        bool holds;
    };
    // The pill's right end must lie about 13 inside the capsule, which ends at 1100: insets of 8
    // and 18 both fail. In the last row the inset is right, but the pill starts at 730, exactly
    // where the read chip ends, and touching it already fails.
    const QList<Case> cases{
        {13, 1057, true}, {8, 1062, false}, {18, 1052, false}, {13, 730, false}};
    for (const Case& c : cases) {
        // The width follows from the inset and the left end. An inset of 13 and a left end of 1057
        // give 1100 − 13 − 1057 = 30, so the pill ends at 1087.
        const QRectF done(c.doneLeft, 24, capsule.right() - c.inset - c.doneLeft, 26);
        EXPECT_EQ(fails(AgainChecks::pillAtEndItem(capsule, done, read)), !c.holds)
            << c.inset << " " << c.doneLeft;
    }
    EXPECT_EQ(AgainChecks::pillAtEndItem(capsule, QRectF(1062, 24, 30, 26), read),
              QStringLiteral("pill at the end WRONG (pill 1062…1092, capsule ends 1100 (inset 8), "
                             "选文字 ends at 730)"));
}

TEST(AgainChecks, only_the_area_itself_is_remembered_right) {
    const QRectF region(120, 90, 320, 180);
    EXPECT_EQ(AgainChecks::remembersItem(LastCapture{LastCapture::Kind::area, region, {}}, region),
              QStringLiteral("remembers ok"));
    EXPECT_EQ(AgainChecks::remembersItem(std::nullopt, region),
              QStringLiteral("remembers WRONG (got nothing)"));
    EXPECT_EQ(AgainChecks::remembersItem(LastCapture{LastCapture::Kind::window, region, 7}, region),
              QStringLiteral("remembers WRONG (got window (120.0, 90.0, 320.0, 180.0))"));
    // The right kind and the right rectangle are not enough: an area that also carries a window
    // number is refused. The next check shows that the rectangle is compared closely, as half a
    // point more width fails.
    EXPECT_TRUE(
        fails(AgainChecks::remembersItem(LastCapture{LastCapture::Kind::area, region, 7}, region)));
    EXPECT_TRUE(fails(AgainChecks::remembersItem(
        LastCapture{LastCapture::Kind::area, region.adjusted(0, 0, 0.5, 0), {}}, region)));
}

// The check stores its own area; whatever was remembered before, or nothing, is there after.
TEST(AgainChecks, the_users_last_capture_survives_the_check) {
    const LastCapture users{LastCapture::Kind::window, QRectF(10, 20, 300, 200), 99};
    // The record kept beforehand is a window with a number, unlike the area that the check stores,
    // so a missing restore cannot pass for the original.
    LastCapture::store(users);
    const QString line = AgainChecks::againLine();
    EXPECT_FALSE(fails(line)) << line.toStdString();
    EXPECT_EQ(LastCapture::stored(), users);

    LastCapture::store(std::nullopt);
    AgainChecks::againLine();
    // Looks at the raw setting instead of `LastCapture::stored()`, so that an entry left behind
    // under the key would be noticed even if it read as no capture.
    EXPECT_FALSE(Defaults::shared().value(LastCapture::key).isValid());
}

TEST(WindowChoiceChecks, targets_are_described_by_window_or_whole_size) {
    EXPECT_EQ(WindowChoiceChecks::describe(std::nullopt), QStringLiteral("nothing"));
    EXPECT_EQ(WindowChoiceChecks::describe(CaptureTarget(PickableWindow{4242, {}, {}, false})),
              QStringLiteral("window 4242"));
    // Sizes are cut to whole numbers, not rounded: 240.9 becomes 240 and 120.5 becomes 120.
    EXPECT_EQ(WindowChoiceChecks::describe(CaptureTarget(QRectF(60, 60, 240.9, 120.5))),
              QStringLiteral("region 240×120"));
}

} // namespace
} // namespace quillane
