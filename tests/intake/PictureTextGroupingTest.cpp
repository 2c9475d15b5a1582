// How recognised lines become lines and paragraphs, on boxes given by hand (normalised,
// origin bottom-left; aspect 1 unless a case says otherwise).
#include "intake/PictureText.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

using namespace quillane;
using Line = PictureText::Line;

namespace {

// Sizes and places are sums of powers of two where a case turns on an exact edge.
constexpr double h = 0.0625; // one line height

// A line whose box starts at x, with its bottom edge at y.
Line at(const char* text, double x, double y, double width = 0.25, double height = h) {
    // The rectangle's y is the bottom edge and y plus height the top, so QRectF's own top() and
    // bottom() would read the wrong way round here. With the default width a line at 0.125 ends at
    // 0.375, the point from which many cases below measure their gap.
    return {QString::fromUtf8(text), QRectF(x, y, width, height)};
}

// The order is kept, so comparing the texts also checks how the lines were sorted.
QStringList textsOf(const QList<Line>& lines) {
    QStringList texts;
    for (const Line& line : lines)
        texts.append(line.text);
    return texts;
}

QStringList textsOf(const QList<TextBlock>& blocks) {
    QStringList texts;
    for (const TextBlock& block : blocks)
        texts.append(block.text);
    return texts;
}

} // namespace

// The left box usually ends at 0.375. A gap of half a line height, 0.03125, joins the two, while a
// whole one, 0.0625, does not.
TEST(PictureTextGrouping, FragmentsSideBySideOnOnePrintedLine) {
    // In the case with the right one higher, 0.00011 is past the tolerance of 0.0001, so "right"
    // is sorted first. The gap is then measured from its end at 0.65625 back to 0.125, which gives
    // -0.53125, and a negative gap never joins in these cases. Touching boxes have a gap of zero
    // and do join.
    const struct {
        const char* name;
        QList<Line> lines;
        QStringList joined;
    } cases[] = {
        {"half a line height apart: one line",
         {at("left", 0.125, 0.5), at("right", 0.375 + 0.5 * h, 0.5)},
         {"left right"}},
        {"one line height apart: two lines",
         {at("left", 0.125, 0.5), at("right", 0.375 + h, 0.5)},
         {"left", "right"}},
        {"given right to left, still read left to right",
         {at("right", 0.375 + 0.5 * h, 0.5), at("left", 0.125, 0.5)},
         {"left right"}},
        {"mid-y within 0.0001: ordered by x",
         {at("b", 0.5, 0.50009), at("a", 0.1, 0.5)},
         {"a", "b"}},
        {"right one higher by more than 0.0001: sorted first, not joined (negative gap)",
         {at("left", 0.125, 0.5), at("right", 0.375 + 0.5 * h, 0.50011)},
         {"right", "left"}},
        {"overlapping fragments are not joined",
         {at("first", 0.125, 0.5), at("second", 0.25, 0.5)},
         {"first", "second"}},
        {"touching fragments are joined",
         {at("first", 0.125, 0.5), at("second", 0.375, 0.5)},
         {"first second"}},
        {"heights too far apart",
         {at("big", 0.125, 0.5, 0.25, 2 * h), at("small", 0.38, 0.5 + 0.5 * h)},
         {"big", "small"}},
        {"not level (the right one lower)",
         {at("high", 0.125, 0.5 + 0.6 * h), at("low", 0.38, 0.5)},
         {"high", "low"}},
        {"level within half a line height (the right one lower)",
         {at("high", 0.125, 0.5 + 0.4 * h), at("low", 0.38, 0.5)},
         {"high low"}},
        {"top to bottom", {at("lower", 0.1, 0.2), at("upper", 0.1, 0.8)}, {"upper", "lower"}},
    };
    // EXPECT lets the remaining cases run after a failure, and the message prints the lines as
    // they were really joined.
    for (const auto& c : cases) {
        const QStringList joined = textsOf(PictureText::joinNeighbours(c.lines, 1.0));
        EXPECT_EQ(joined, c.joined) << c.name << ": " << joined.join(" | ").toStdString();
    }
}

TEST(PictureTextGrouping, AJoinedLineCoversBothBoxes) {
    // The left one a little higher: it comes first, and the right one is level enough.
    const QList<Line> joined =
        PictureText::joinNeighbours({at("left", 0.1, 0.52), at("right", 0.35 + 0.5 * h, 0.5)}, 1.0);
    // Has to stop the test here, since the checks below index the first line.
    ASSERT_EQ(joined.size(), 1);
    EXPECT_EQ(joined[0].text, "left right");
    // The box is the union of the two: left edge and top from "left", bottom and right edge from
    // "right". The right edge is 0.35 + 0.03125 + 0.25 = 0.63125 and the top 0.52 + 0.0625 =
    // 0.5825. These places are not exact in binary, hence the small tolerance.
    EXPECT_NEAR(joined[0].box.x(), 0.1, 1e-12);
    EXPECT_NEAR(joined[0].box.y(), 0.5, 1e-12);
    EXPECT_NEAR(joined[0].box.x() + joined[0].box.width(), 0.6 + 0.5 * h, 1e-12);
    EXPECT_NEAR(joined[0].box.y() + joined[0].box.height(), 0.52 + h, 1e-12);
}

// Distances across are measured in picture heights: on a picture twice as wide as high, a
// gap of 0.2 line heights in normalised x is 0.4 line heights, still close enough; 0.45 in x
// is 0.9 and too far.
TEST(PictureTextGrouping, GapsAcrossAreScaledByTheAspect) {
    EXPECT_EQ(PictureText::joinNeighbours({at("a", 0.125, 0.5), at("b", 0.375 + 0.2 * h, 0.5)}, 2.0)
                  .size(),
              1);
    // At aspect 1 a gap of 0.45 line heights would be narrow enough to join, so this pair stays
    // apart only if the aspect is really applied.
    EXPECT_EQ(
        PictureText::joinNeighbours({at("a", 0.125, 0.5), at("b", 0.375 + 0.45 * h, 0.5)}, 2.0)
            .size(),
        2);
}

TEST(PictureTextGrouping, LinesBecomeParagraphs) {
    // This is 0.40625. The top of such a line is at 0.46875, which leaves half a line height of
    // white below the line at 0.5.
    const double below = 0.5 - 1.5 * h; // the next line, a normal leading below
    // Each case changes one thing against that normal leading. "far below" leaves 1.3 line heights
    // of white, and "below" reaches 0.6 of a line height into the line above. "tall" is put 0.3
    // lower because it is 0.3 higher: its top stays where a normal line's would be, so that only
    // the height can part the two.
    const struct {
        const char* name;
        // The order matters in the last two cases. "sidebar" is the latest paragraph when
        // "continued" comes, but starts 0.4 to the right, 6.4 line heights away, so the search
        // goes on to the older "Heading text". The alternating columns need the same step back for
        // every line after the first two.
        QList<Line> lines;
        // Paragraphs are listed in the order in which they began, not in the order in which they
        // last grew.
        QStringList paragraphs;
    } cases[] = {
        {"a line ending a sentence closes its paragraph",
         {at("It ends here.", 0.1, 0.5), at("A new one", 0.1, below)},
         {"It ends here.", "A new one"}},
        {"a comma does not: joined with one space",
         {at("It goes on,", 0.1, 0.5), at("and on", 0.1, below)},
         {"It goes on, and on"}},
        {"a full-width colon closes",
         {at("如下：", 0.1, 0.5), at("第一", 0.1, below)},
         {"如下：", "第一"}},
        {"an ellipsis closes",
         {at("and so…", 0.1, 0.5), at("next", 0.1, below)},
         {"and so…", "next"}},
        {"indented by more than 1.5 line heights: a new paragraph",
         {at("first line", 0.1, 0.5), at("indented", 0.1 + 1.6 * h, below)},
         {"first line", "indented"}},
        {"indented by less: the same paragraph",
         {at("first line", 0.1, 0.5), at("indented", 0.1 + 1.4 * h, below)},
         {"first line indented"}},
        {"too far below",
         {at("above", 0.1, 0.5), at("far below", 0.1, 0.5 - h - 1.3 * h)},
         {"above", "far below"}},
        {"overlapping too much from below",
         {at("above", 0.1, 0.5), at("below", 0.1, 0.5 - 0.4 * h)},
         {"above", "below"}},
        {"heights differ by a quarter or more",
         {at("small", 0.1, 0.5), at("tall", 0.1, below - 0.3 * h, 0.2, 1.3 * h)},
         {"small", "tall"}},
        {"past the latest paragraph, not aligned with it, to an older one that is",
         {at("Heading text", 0.1, 0.8, 0.6), at("sidebar", 0.5, 0.8, 0.3),
          at("continued", 0.1, 0.8 - 1.5 * h, 0.6)},
         {"Heading text continued", "sidebar"}},
        {"two columns whose lines alternate stay two paragraphs",
         {at("left one", 0.05, 0.8), at("right one", 0.55, 0.8),
          at("left two", 0.05, 0.8 - 1.5 * h), at("right two", 0.55, 0.8 - 1.5 * h),
          at("left three", 0.05, 0.8 - 3 * h), at("right three", 0.55, 0.8 - 3 * h)},
         {"left one left two left three", "right one right two right three"}},
    };
    for (const auto& c : cases) {
        // An aspect of 1 keeps the indents in the cases at their face value in line heights.
        const QStringList paragraphs = textsOf(PictureText::paragraphs(c.lines, 1.0));
        EXPECT_EQ(paragraphs, c.paragraphs)
            << c.name << ": " << paragraphs.join(" | ").toStdString();
    }
}

TEST(PictureTextGrouping, AnUnalignedParagraphClosedByTheOneBeforeIsNotRejoined) {
    // "body" is aligned with "Heading." but that paragraph ended a sentence: a new one.
    const QList<TextBlock> blocks =
        PictureText::paragraphs({at("Heading.", 0.1, 0.8), at("body", 0.1, 0.8 - 1.5 * h)}, 1.0);
    // The place alone would have joined them: same left edge, same height and half a line height
    // between. The full stop decides.
    EXPECT_EQ(textsOf(blocks), QStringList({"Heading.", "body"}));
}

namespace {

// Paragraphs side by side across the picture, then a line under the first of them.
QList<Line> columnsThenALineUnderTheFirst(int columns) {
    // Starts are 0.14 apart, which is 2.24 line heights and so more than the indent a paragraph
    // allows: no column joins its neighbour. Seven columns still fit, the last one ending at 0.96.
    QList<Line> lines;
    for (int column = 0; column < columns; ++column)
        lines.append(
            {QStringLiteral("p%1").arg(column), QRectF(0.02 + column * 0.14, 0.8, 0.1, h)});
    // Same left edge and normal leading below p0, so nothing but the number of paragraphs in
    // between can keep it from joining.
    lines.append({QStringLiteral("under p0"), QRectF(0.02, 0.8 - 1.5 * h, 0.1, h)});
    return lines;
}

} // namespace

// The count alone tells the outcome: six columns and a joined line make 6, while seven and a line
// left on its own make 8.
TEST(PictureTextGrouping, OnlyTheSixLatestParagraphsAreLookedAt) {
    // Six paragraphs: the first is the sixth most recent, and the line joins it.
    EXPECT_EQ(PictureText::paragraphs(columnsThenALineUnderTheFirst(6), 1.0).size(), 6);
    // Seven: the first is out of sight, and the line begins a paragraph of its own.
    EXPECT_EQ(PictureText::paragraphs(columnsThenALineUnderTheFirst(7), 1.0).size(), 8);
}

TEST(PictureTextGrouping, AParagraphKeepsItsBoxAndLineCount) {
    const QList<TextBlock> blocks =
        PictureText::paragraphs({at("one", 0.1, 0.5, 0.3), at("two", 0.1, 0.5 - 1.5 * h, 0.2),
                                 at("three", 0.1, 0.5 - 3 * h, 0.25)},
                                1.0);
    ASSERT_EQ(blocks.size(), 1);
    // The box has to grow with each line: the width is that of the widest, 0.3, the bottom that of
    // the last, 0.3125, and the height four line heights, 0.25, up to the top of the first.
    EXPECT_EQ(blocks[0].lineCount, 3);
    EXPECT_EQ(blocks[0].text, "one two three");
    EXPECT_NEAR(blocks[0].box.x(), 0.1, 1e-12);
    EXPECT_NEAR(blocks[0].box.y(), 0.5 - 3 * h, 1e-12);
    EXPECT_NEAR(blocks[0].box.width(), 0.3, 1e-12);
    EXPECT_NEAR(blocks[0].box.height(), 3 * h + h, 1e-12);
}

TEST(PictureTextGrouping, JoiningAndEndingSentences) {
    // The line before decides the separator: a line break after the end of a sentence, a space
    // otherwise. An empty line ends no sentence, so the second line keeps a space in front of it,
    // and an empty list gives an empty text.
    const struct {
        QStringList lines;
        const char* joined;
    } joins[] = {
        {{}, ""},
        {{"only"}, "only"},
        {{"Ends here.", "next"}, "Ends here.\nnext"},
        {{"", "second"}, " second"},
        {{"goes on", "and on"}, "goes on and on"},
        {{"问题？", "回答"}, "问题？\n回答"},
    };
    for (const auto& c : joins)
        EXPECT_EQ(PictureText::joined(c.lines), QString::fromUtf8(c.joined)) << c.joined;

    for (const char* ending : {".", "!", "?", ":", ";", "。", "！", "？", "：", "；", "…"})
        EXPECT_TRUE(PictureText::endsSentence(QStringLiteral("text") + QString::fromUtf8(ending)))
            << ending;
    // Only the very last character counts: "text. " ends in a space and "..x" in a letter. The
    // Chinese enumeration comma separates words and does not end a sentence.
    for (const char* text : {"", "text", "text,", "text)", "text. ", "、", "..x"})
        EXPECT_FALSE(PictureText::endsSentence(QString::fromUtf8(text))) << text;
    // Ties the number to the list of endings tried above, so that an ending added to the code
    // fails here until it is tried too.
    EXPECT_EQ(PictureText::terminators().size(), 11);
}

TEST(PictureTextGrouping, PicturesAreFittedWithin1600Pixels) {
    // The longer side is brought down to 1600 and the other follows, rounded but never below 1.
    // 5000 by 1 would give 0.32 and is kept at 1; 1001 at half size is 500.5 and becomes 501,
    // while 3203 by 1001 gives 500.03 and so 500. Smaller pictures are not enlarged.
    const struct {
        QSize size;
        QSize fitted;
    } cases[] = {
        {{1600, 900}, {1600, 900}},  {{900, 1600}, {900, 1600}}, {{3200, 10}, {1600, 5}},
        {{5000, 1}, {1600, 1}},      {{10, 3200}, {5, 1600}},    {{3203, 1001}, {1600, 500}},
        {{3200, 1001}, {1600, 501}}, {{1, 1}, {1, 1}},
    };
    for (const auto& c : cases) {
        QImage image(c.size, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, so it is filled before use.
        image.fill(Qt::white);
        const QImage fitted = PictureText::fitted(image, 1600);
        EXPECT_EQ(fitted.size(), c.fitted) << c.size.width() << "x" << c.size.height();
        if (c.size == c.fitted) {
            // Equal keys mean that both images share the same data, so a picture that already fits
            // costs no copy.
            EXPECT_EQ(fitted.cacheKey(), image.cacheKey()) << "not redrawn";
        }
    }
}
