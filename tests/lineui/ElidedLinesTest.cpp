/*
 * Checks how ElidedLines breaks a text into a limited number of lines, shortens the last one, and
 * reports the widest. No pixel widths are written down: Room measures the same font the lines are
 * laid out in, and the tests derive from it both the widths they pass in and the shortened texts
 * they expect. A table covers the breaking, and a second test covers the widest line.
 */
#include "uikit/ElidedLines.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// The single character U+2026, not three full stops; its advance is what a shortened line has to
// leave free.
const QString ellipsis = QString(QChar(0x2026));

// A fixed family and pixel size, shared by both tests, so Room and ElidedLines measure the same
// glyphs.
QFont dejaVu() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

// Widths are read off the font: `roomFor(s)` holds `s` with a quarter of an "x" to spare, less
// than any letter, space or Chinese character adds, so the next one no longer fits.
class Room {
public:
    explicit Room(const QFont& font) : metrics_(font) {}

    // Uses fractional metrics, since the slack of a quarter "x" is too fine to trust to whole
    // pixels.
    double advance(const QString& text) const { return metrics_.horizontalAdvance(text); }
    double roomFor(const QString& text) const { return advance(text) + advance(QStringLiteral("x")) / 4; }

    // The longest start of `rest` that leaves room for the ellipsis within `width`, then the
    // ellipsis; `rest` whole when all of it fits.
    QString cutShort(const QString& rest, double width) const {
        // Compared with the full width, with nothing set aside for an ellipsis, since a text that
        // fits gets none.
        if (advance(rest) <= width)
            return rest;
        qsizetype kept = 0;
        // Tries one more character before counting it, so `kept` ends at the last start that
        // fitted. If not even the first one fits, the result is the ellipsis alone. It steps by
        // UTF-16 units, which suits these texts because none of their characters takes two.
        while (kept < rest.size() && advance(rest.left(kept + 1)) < width - advance(ellipsis))
            ++kept;
        return rest.left(kept) + ellipsis;
    }

private:
    QFontMetricsF metrics_;
};

TEST(ElidedLinesTest, BreaksATextIntoAtMostItsLimitOfLinesAndCutsTheLastShortWhenTextIsLeftOver) {
    const QFont font = dejaVu();
    // QFontInfo reports the font really in use. If the system substitutes another, the test stops
    // here instead of failing later with puzzling line breaks.
    ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
    const Room room(font);
    using Breaks = ElidedLines::Breaks;
    struct Case {
        const char* name;
        QString text;
        int limit;
        double width;
        Breaks breaks;
        QStringList lines;
    };
    // Wide enough for the two words but not for the space after them. "alpha beta gamma" therefore
    // breaks after "alpha beta ", whose last space hangs past the edge.
    const double twoWords = room.roomFor(QStringLiteral("alpha beta"));
    // Wider than any text it is used with, so in those rows lines end only at separators, never
    // for lack of room.
    const double ample = room.roomFor(QStringLiteral("alpha beta gamma delta epsilon"));
    const double noSpaces = room.roomFor(QStringLiteral("abcdefgh"));
    const double hebrew = room.roomFor(QStringLiteral("שלום עולם"));
    // The two kinds of break differ in what they do with a separator. As text, U+2028 ends a line
    // and stays in it; as new lines, both \n and U+2028 end a line and are dropped. With a limit
    // of 2, "one\nalpha\nbeta\ngamma" gives "one" and then everything left, joined by spaces as
    // "alpha beta gamma", which is too wide for two words and is cut short. In the shortened
    // Chinese row the width holds three characters plus the ellipsis, so exactly three are kept.
    const Case cases[] = {
        {"no lines at all", QStringLiteral("alpha"), 0, ample, Breaks::asText, {}},
        {"an empty text is one empty line", QString(), 2, ample, Breaks::asText, {QString()}},
        {"a text that fits", QStringLiteral("alpha beta"), 3, ample, Breaks::asText, {QStringLiteral("alpha beta")}},
        {"broken at a word boundary, the space staying on the line it ends",
         QStringLiteral("alpha beta gamma"), 3, twoWords, Breaks::asText,
         {QStringLiteral("alpha beta "), QStringLiteral("gamma")}},
        {"exactly the limit: nothing left over, no ellipsis", QStringLiteral("alpha beta gamma"), 2, twoWords,
         Breaks::asText, {QStringLiteral("alpha beta "), QStringLiteral("gamma")}},
        {"spaces hanging past the end of the last line are no text left over", QStringLiteral("alpha beta    "), 1,
         twoWords, Breaks::asText, {QStringLiteral("alpha beta    ")}},
        {"over the limit by a word", QStringLiteral("alpha beta gamma"), 1, twoWords, Breaks::asText,
         {room.cutShort(QStringLiteral("alpha beta gamma"), twoWords)}},
        {"the last line takes the rest of the text, not only its own line",
         QStringLiteral("alpha beta gamma delta epsilon zeta"), 2, twoWords, Breaks::asText,
         {QStringLiteral("alpha beta "), room.cutShort(QStringLiteral("gamma delta epsilon zeta"), twoWords)}},
        {"a word wider than the line breaks inside", QStringLiteral("abcdefghabcdefgh"), 3, noSpaces,
         Breaks::asText, {QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh")}},
        {"a word wider than the line, over the limit", QStringLiteral("abcdefghijklmnopqrstuvwxyz"), 2, noSpaces,
         Breaks::asText, {QStringLiteral("abcdefgh"), room.cutShort(QStringLiteral("ijklmnopqrstuvwxyz"), noSpaces)}},
        {"Chinese breaks between any two characters", QStringLiteral("一二三四五六"), 3,
         room.roomFor(QStringLiteral("一二三")), Breaks::asText, {QStringLiteral("一二三"), QStringLiteral("四五六")}},
        {"Chinese cut short", QStringLiteral("一二三四五六七八"), 1, room.roomFor(QStringLiteral("一二三") + ellipsis),
         Breaks::asText, {QStringLiteral("一二三") + ellipsis}},
        {"Hebrew lines are in reading order", QStringLiteral("שלום עולם טוב"), 2, hebrew, Breaks::asText,
         {QStringLiteral("שלום עולם "), QStringLiteral("טוב")}},
        {"Hebrew cut short at its logical end", QStringLiteral("שלום עולם טוב ויפה"), 1, hebrew, Breaks::asText,
         {room.cutShort(QStringLiteral("שלום עולם טוב ויפה"), hebrew)}},
        {"as text, a line separator ends a line and stays in it", QStringLiteral("one\u2028two"), 2, ample,
         Breaks::asText, {QStringLiteral("one\u2028"), QStringLiteral("two")}},
        {"as text, the rest keeps its separator", QStringLiteral("one\u2028two\u2028three"), 2, ample,
         Breaks::asText, {QStringLiteral("one\u2028"), QStringLiteral("two\u2028three")}},
        {"new lines end lines and are left out of them", QStringLiteral("one\ntwo\u2028three"), 3, ample,
         Breaks::newLines, {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}},
        {"an empty line between two stays", QStringLiteral("one\n\nthree"), 3, ample, Breaks::newLines,
         {QStringLiteral("one"), QString(), QStringLiteral("three")}},
        {"the rest on the last line has its breaks as spaces and fits whole", QStringLiteral("one\ntwo\nthree"), 2,
         ample, Breaks::newLines, {QStringLiteral("one"), QStringLiteral("two three")}},
        {"the rest on the last line has its breaks as spaces and is cut short",
         QStringLiteral("one\nalpha\nbeta\ngamma"), 2, twoWords, Breaks::newLines,
         {QStringLiteral("one"), room.cutShort(QStringLiteral("alpha beta gamma"), twoWords)}},
    };
    for (const Case& c : cases) {
        // The constructor takes the width before the limit, the reverse of their order in Case.
        // Both are numbers, so swapping them would still compile.
        const ElidedLines lines(c.text, font, c.width, c.limit, c.breaks);
        EXPECT_EQ(lines.lines(), c.lines) << c.name << ": " << qPrintable(lines.lines().join(QStringLiteral(" | ")));
    }
    // The cut-short lines above do end in the ellipsis (the widths are narrow enough for it).
    EXPECT_TRUE(room.cutShort(QStringLiteral("alpha beta gamma"), twoWords).endsWith(ellipsis));
    EXPECT_TRUE(room.cutShort(QStringLiteral("ijklmnopqrstuvwxyz"), noSpaces).endsWith(ellipsis));
    EXPECT_TRUE(room.cutShort(QStringLiteral("שלום עולם טוב ויפה"), hebrew).endsWith(ellipsis));
}

// A card centres its lines by the widest; a trailing space may run past the width, the block
// never does.
TEST(ElidedLinesTest, TheWidestLineIsItsAdvanceButNeverMoreThanTheWidth) {
    const QFont font = dejaVu();
    const Room room(font);
    const double twoWords = room.roomFor(QStringLiteral("alpha beta"));

    // The second line fits with a little room to spare, so its own advance is expected, not the
    // full width.
    const ElidedLines fitting(QStringLiteral("alpha\nalpha beta"), font, twoWords, 3, ElidedLines::Breaks::newLines);
    EXPECT_DOUBLE_EQ(fitting.widest(), room.advance(QStringLiteral("alpha beta")));

    const ElidedLines broken(QStringLiteral("alpha beta gamma"), font, twoWords, 3);
    ASSERT_EQ(broken.lines().first(), QStringLiteral("alpha beta "));
    // Makes sure the hanging space really overruns the width; otherwise the next check would not
    // exercise the upper bound.
    ASSERT_GT(room.advance(QStringLiteral("alpha beta ")), twoWords);
    EXPECT_DOUBLE_EQ(broken.widest(), twoWords);

    // A limit of 0 leaves no lines to measure, and the widest is then 0.
    EXPECT_EQ(ElidedLines(QStringLiteral("alpha"), font, twoWords, 0).widest(), 0);
}

} // namespace
