// Where a screen is cut for reading: at gutters between columns of running text, never
// between the aligned columns of a terminal or a table; and at wide gaps between lines.
#include "platform/tesseract/GridStack.h"
#include "platform/tesseract/ReadingRegions.h"
#include "support/PictureFixtures.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;
using tesseract_module::ReadingRegions;

namespace {

QImage grey(const QImage& picture) { return picture.convertToFormat(QImage::Format_Grayscale8); }

// A terminal's listing in a monospace font: fields in columns two or three blanks apart.
QImage listing(int rows) {
    QList<PrintedLine> lines;
    for (int i = 1; i <= rows; ++i)
        lines.append({QStringLiteral("%1  number %2 of a listing   -rw-r--r-- 1 user staff %3 Dec 19 file-%4.txt")
                          .arg(i, 3)
                          .arg(i, 2)
                          .arg(i * 137, 6)
                          .arg(i, 2, 10, QLatin1Char('0')),
                      QPoint(8, 18 + 19 * (i - 1)), QStringLiteral("DejaVu Sans Mono"), 15});
    return printed(lines, QSize(1000, 19 * rows + 20));
}

QString described(const QList<ReadingRegions::Region>& regions) {
    QStringList parts;
    for (const ReadingRegions::Region& region : regions)
        parts.append(QStringLiteral("%1,%2 %3x%4%5")
                         .arg(region.area.x())
                         .arg(region.area.y())
                         .arg(region.area.width())
                         .arg(region.area.height())
                         .arg(region.grid ? " grid" : ""));
    return parts.join(QStringLiteral(" | "));
}

TEST(ReadingRegions, a_terminals_aligned_columns_are_one_grid_read_across) {
    const QList<ReadingRegions::Region> regions = ReadingRegions::of(grey(listing(30)));
    ASSERT_EQ(regions.size(), 1) << described(regions).toStdString();
    EXPECT_TRUE(regions[0].grid);
    EXPECT_LE(regions[0].area.left(), 40);
    EXPECT_GE(regions[0].area.right(), 700) << "the whole width, every field of a row";
}

TEST(ReadingRegions, words_standing_side_by_side_once_are_no_grid) {
    const QImage line = grey(printed({{QStringLiteral("Total   amount   due"), QPoint(10, 30)}}, QSize(400, 50)));
    const QList<ReadingRegions::Region> regions = ReadingRegions::of(line);
    ASSERT_EQ(regions.size(), 1) << described(regions).toStdString();
    EXPECT_FALSE(regions[0].grid);
}

TEST(ReadingRegions, two_columns_of_running_text_are_read_one_after_the_other) {
    const QList<ReadingRegions::Region> regions = ReadingRegions::of(grey(TwoColumns().page()));
    ASSERT_EQ(regions.size(), 2) << described(regions).toStdString();
    EXPECT_LT(regions[0].area.right(), 320);
    EXPECT_GE(regions[1].area.left(), 300);
    EXPECT_FALSE(regions[0].grid);
}

TEST(ReadingRegions, a_heading_across_two_columns_comes_first_then_each_column) {
    QList<PrintedLine> lines{{QStringLiteral("A heading that runs across both of the columns"), QPoint(20, 30)}};
    lines += column({"The left column speaks of", "apples and pears that grow", "in the orchard by the river",
                     "and of the long summer days"},
                    {20, 90}, latinFont, 18);
    lines += column({"The right column tells", "of boats and nets", "that wait on the shore"}, {340, 100}, latinFont, 18);
    const QList<ReadingRegions::Region> regions = ReadingRegions::of(grey(printed(lines, QSize(640, 220))));
    ASSERT_EQ(regions.size(), 3) << described(regions).toStdString();
    EXPECT_LT(regions[0].area.bottom(), 60);
    EXPECT_LT(regions[1].area.right(), 330);
    EXPECT_GT(regions[2].area.left(), 320);
    EXPECT_FALSE(regions[1].pageColumn || regions[2].pageColumn) << "their lines stand at other heights";
}

// A table whose cells are padded sets its rows further apart than a line is tall: they stay one
// grid, read across. A gap far wider than the rows' own still parts what follows the table.
TEST(ReadingRegions, a_tables_rows_set_apart_stay_one_grid_until_a_wider_gap) {
    QList<PrintedLine> lines;
    const QStringList rows{"Rose bush      3 litre pot     12.50", "Lavender       1 litre pot      4.20",
                           "Apple tree     bare root       29.00", "Tulip bulbs    bag of 20        6.75"};
    for (qsizetype i = 0; i < rows.size(); ++i)
        lines.append({rows[i], QPoint(20, 30 + int(i) * 34), QStringLiteral("DejaVu Sans Mono"), 15});
    lines.append({QStringLiteral("Prices include the tax of the season."), QPoint(20, 30 + 3 * 34 + 110), latinFont, 15});
    const QList<ReadingRegions::Region> regions = ReadingRegions::of(grey(printed(lines, QSize(520, 280))));
    ASSERT_EQ(regions.size(), 2) << described(regions).toStdString();
    EXPECT_TRUE(regions[0].grid);
    EXPECT_EQ(regions[0].lines.size(), 4);
    EXPECT_FALSE(regions[1].grid);
}

// Columns of running text on one grid of lines are page columns, read apart (the test below
// has columns whose lines stand at other heights, which are not).
TEST(ReadingRegions, columns_whose_lines_stand_at_the_same_heights_are_page_columns) {
    const QList<ReadingRegions::Region> page = ReadingRegions::of(grey(TwoColumns().page()));
    ASSERT_EQ(page.size(), 2) << described(page).toStdString();
    EXPECT_TRUE(page[0].pageColumn && page[1].pageColumn);
}

// A bare line down most of the picture (a scroll bar's edge) is a rule: the gap between a
// paragraph and a status line under both that it passes still parts them. A letter's stem as
// long would have arms.
TEST(ReadingRegions, a_bare_line_down_most_of_the_picture_does_not_hold_lines_together) {
    QList<PrintedLine> lines = column({"The first paragraph has", "two lines of its own"}, {20, 40}, latinFont, 16);
    lines.append({QStringLiteral("Page 1 of 1     151 words     English (USA)     100%"), QPoint(10, 182), latinFont, 14});
    QImage picture = printed(lines, QSize(440, 200));
    {
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(QPoint(380, 32), QPoint(380, 162));
    }
    const QList<ReadingRegions::Region> regions = ReadingRegions::of(grey(picture));
    ASSERT_GE(regions.size(), 2) << described(regions).toStdString();
    EXPECT_LT(regions.first().area.bottom(), 110) << described(regions).toStdString();
    EXPECT_GT(regions.last().area.top(), 150) << described(regions).toStdString();
}

TEST(ReadingRegions, a_blank_picture_has_none_and_a_region_keeps_a_margin_inside_the_picture) {
    QImage blank(200, 100, QImage::Format_Grayscale8);
    blank.fill(255);
    EXPECT_TRUE(ReadingRegions::of(blank).isEmpty());
    const QImage corner = grey(printed({{QStringLiteral("corner"), QPoint(0, 14), latinFont, 16}}, QSize(200, 100)));
    const QList<ReadingRegions::Region> regions = ReadingRegions::of(corner);
    ASSERT_EQ(regions.size(), 1);
    EXPECT_EQ(regions[0].area.topLeft(), QPoint(0, 0));
    EXPECT_TRUE(QRect(0, 0, 200, 100).contains(regions[0].area));
}

} // namespace

namespace {

using tesseract_module::GridStack;

// A grid's lines are stacked apart at twice their size; what is found there comes back to the
// line it was read on, in the picture's own pixels.
TEST(GridStack, lines_are_stacked_apart_and_boxes_come_back_to_their_line) {
    QImage picture(200, 60, QImage::Format_Grayscale8);
    picture.fill(250);
    const QList<QRect> lines{QRect(0, 5, 200, 20), QRect(0, 30, 200, 20)};
    const GridStack stack(picture, lines, 10);
    EXPECT_EQ(stack.picture().size(), QSize((200 + 20) * 2, (10 + 20 + 10 + 20 + 10) * 2));
    EXPECT_EQ(stack.picture().pixel(0, 0), qRgb(250, 250, 250)) << "the paper is the lines' own";
    // A word at x 15, 2 rows into the second line's slot (stacked rows 40 … 60).
    const QRect stacked(2 * (10 + 15), 2 * (40 + 2), 2 * 30, 2 * 12);
    EXPECT_EQ(stack.toPicture(stacked, stacked.center().y()), QRect(15, 32, 30, 12));
    EXPECT_EQ(stack.toPicture(QRect(2 * 12, 2 * 11, 8, 8), 2 * 15), QRect(2, 6, 4, 4));
    EXPECT_EQ(stack.rowsToPicture(2 * 40, 2 * 60, 2 * 50), std::make_pair(30, 50));
}

} // namespace
