// What a glyph's ink says of its shape, and what the reader's checks make of a reading of it:
// the shapes are those of a terminal's 6×13 bitmap font.
#include "platform/tesseract/InkCheck.h"
#include "support/GlyphArt.h"

#include <gtest/gtest.h>
#include <optional>

using namespace quillane::tesseract_module;
using namespace quillane::test;

namespace {

// Small pictures drawn as rows of text, # for ink, become glyph ink through inkOf and are put to
// tables of expected answers. One table measures the ink itself: pieces, holes, symmetry and bars.
// The other pairs a reading with the ink it was made from and asks InkCheck for a better character
// and for a verdict. Shapes such as the tilde and the e stand in both, so a pixel changed here can
// upset either table.
const QStringList period{".#.", "###", ".#."};
const QStringList comma{".##", ".#.", "#.."};
const QStringList tilde{".#..#", "#.#.#", "#..#."};
const QStringList straightDouble{"#.#", "#.#", "#.#"};
const QStringList straightSingle{"#", "#", "#"};
const QStringList curlyDouble{".#..#", "#..#.", "##.##"}; // two 6s, as a font draws “
const QStringList dash{"#####"};
const QStringList letterE{".###.", "#...#", "#####", "#....", "#...#", ".###."};
const QStringList letterC{".###.", "#...#", "#....", "#....", "#...#", ".###."};
const QStringList letterI{"..#..", ".....", ".##..", "..#..", "..#..", ".###."};
const QStringList digitOne{"..#..", ".##..", "#.#..", "..#..", "..#..", "#####"};
// The halves differ in height, one open row above the waist and two below, so this 8 is the same
// mirrored left to right but not top to bottom.
const QStringList digitEight{".###.", "#...#", ".###.", "#...#", "#...#", ".###."};
const QStringList diamond{".#.", "#.#", ".#."};
// Two periods with two blank rows between them, which keep them from joining into one piece.
const QStringList colon{".#.", "###", ".#.", "...", "...", ".#.", "###", ".#."};

struct ShapeCase {
    const char* name;
    QStringList rows;
    // Pixels join by side or corner: the tilde's strokes meet only diagonally in places and still
    // count as one piece.
    int pieces;
    // Ground joins by sides alone, so the diamond's middle pixel is shut in although its four ink
    // neighbours touch only at corners. The e's lower bowl is open at the right and adds no hole.
    int holes;
    bool mirrorSymmetric;
    // Holds for one bar or several: the single quote and the double quote both have it, the dash
    // does not.
    bool uprightBars;
    bool flatBar;
};

TEST(GlyphInk, SaysHowItsInkIsShaped) {
    const ShapeCase cases[] = {
        {"a period is one piece the same mirrored", period, 1, 0, true, false, false},
        {"a comma's tail makes it lopsided", comma, 1, 0, false, false, false},
        {"a tilde is one wave", tilde, 1, 0, false, false, false},
        {"a straight double quote is two upright bars", straightDouble, 2, 0, true, true, false},
        {"a straight single quote is one upright bar", straightSingle, 1, 0, true, true, false},
        {"a curly double quote's strokes are not bars", curlyDouble, 2, 0, false, false, false},
        {"a dash is a flat bar", dash, 1, 0, true, false, true},
        {"an e closes a hole", letterE, 1, 1, false, false, false},
        {"a c closes none", letterC, 1, 0, false, false, false},
        {"an i's dot is a piece apart", letterI, 2, 0, false, false, false},
        {"an 8 closes two", digitEight, 1, 2, true, false, false},
        {"pixels touching at corners are one piece and close the ground between them", diamond, 1,
         1, true, false, false},
    };
    for (const ShapeCase& c : cases) {
        const GlyphInk ink = inkOf(c.rows);
        EXPECT_EQ(ink.pieces(), c.pieces) << c.name;
        EXPECT_EQ(ink.holes(), c.holes) << c.name;
        EXPECT_EQ(ink.mirrorSymmetric(), c.mirrorSymmetric) << c.name;
        EXPECT_EQ(ink.uprightBars(), c.uprightBars) << c.name;
        EXPECT_EQ(ink.flatBar(), c.flatBar) << c.name;
    }
}

TEST(GlyphInk, IsCroppedToItsInkAndKnowsWhereItEnds) {
    const GlyphInk ink = inkOf({"......", "..##..", "..#...", "......"});
    EXPECT_EQ(ink.width(), 2);
    EXPECT_EQ(ink.height(), 2);
    // Counted in the rows as drawn, not in the cropped ink, whose last row would be 1. Cropping
    // must keep this position, since it tells how low a glyph sits on its line.
    EXPECT_EQ(ink.bottom(), 2);
    // The key ignores the blank margin, so equal glyphs match wherever they lie. The next line has
    // as many pixels in the same 2×2 box, yet must differ.
    EXPECT_EQ(ink.shapeKey(), inkOf({"##", "#."}).shapeKey());
    EXPECT_NE(ink.shapeKey(), inkOf({"##", ".#"}).shapeKey());
    EXPECT_TRUE(inkOf({"...", "..."}).isEmpty());
}

struct ReadingCase {
    const char* name;
    QString reading;
    QStringList rows;
    // The character to put in place of the reading; nullopt when the ink suggests none.
    std::optional<QString> lookAlike;
    // May be true without a look-alike: a 1 read as an i is refused for having one piece, but
    // nothing says what it is instead.
    bool ruledOut;
};

// Wrong readings stand beside right ones of the same kind, so a check that refuses too much fails
// as surely as one that refuses too little. A reading without a known fact, or a cell without ink,
// is no evidence and must be left standing.
TEST(InkCheck, TellsLookAlikesApartAndRulesOutWhatTheInkCannotBe) {
    const ReadingCase cases[] = {
        {"a period read as a comma", ",", period, ".", true},
        {"a comma read as a comma", ",", comma, std::nullopt, false},
        {"a tilde read as a curly quote", "\u201C", tilde, "~", true},
        {"a tilde read as a straight quote", "\"", tilde, "~", true},
        {"a straight quote read as a curly one", "\u201D", straightDouble, "\"", true},
        {"a straight single quote read as a curly one", "\u2018", straightSingle, "'", true},
        {"a curly quote read as itself", "\u201C", curlyDouble, std::nullopt, false},
        {"a straight quote read as itself", "'", straightSingle, std::nullopt, false},
        {"a dash read as a tilde", "~", dash, "-", true},
        {"a tilde read as itself", "~", tilde, std::nullopt, false},
        {"a 1 read as an i: no dot", "i", digitOne, std::nullopt, true},
        {"an i read as an i", "i", letterI, std::nullopt, false},
        {"a c read as an e: no hole", "e", letterC, std::nullopt, true},
        {"an e read as an e", "e", letterE, std::nullopt, false},
        {"a c read as a c", "c", letterC, std::nullopt, false},
        {"an e read as a B: one hole of two", "B", letterE, std::nullopt, true},
        {"a dash read as a colon: one piece of two", ":", dash, std::nullopt, true},
        {"a colon read as a 3: two pieces of one", "3", colon, std::nullopt, true},
        {"a colon read as a colon", ":", colon, std::nullopt, false},
        {"a reading no fact speaks of", "k", letterC, std::nullopt, false},
        {"no ink at all", ",", {"..."}, std::nullopt, false},
    };
    for (const ReadingCase& c : cases) {
        const GlyphInk ink = inkOf(c.rows);
        // With nullopt expected, any suggestion at all fails the case.
        EXPECT_EQ(InkCheck::lookAlike(c.reading, ink), c.lookAlike) << c.name;
        EXPECT_EQ(InkCheck::rulesOut(c.reading, ink), c.ruledOut) << c.name;
    }
}

} // namespace
