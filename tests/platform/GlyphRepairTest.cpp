// Crisp fixed-pitch lines cut into their cells, and what the engine read of them mended where the
// glyphs' ink rules the reading out: lines set in a terminal's 6×13 shapes, and readings as the
// engine gives them for such lines (a symbol's box on its cell, now and then two on one cell).
#include "platform/tesseract/GlyphCells.h"
#include "platform/tesseract/GlyphRepair.h"
#include "support/GlyphArt.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

using namespace quillane::tesseract_module;
using namespace quillane::test;

namespace {

QRect lineBox(int row, int columns) {
    return cellAt(row, 0) | cellAt(row, columns - 1);
}

// The picture with each pixel the mean of the nine around it: the same text, softened as a
// scaled or smoothed screenshot is.
QImage smoothed(const QImage& crisp) {
    QImage soft(crisp.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < crisp.height(); ++y)
        for (int x = 0; x < crisp.width(); ++x) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += crisp.constScanLine(std::clamp(y + dy, 0, crisp.height() - 1))
                               [std::clamp(x + dx, 0, crisp.width() - 1)];
            soft.scanLine(y)[x] = uchar(sum / 9);
        }
    return soft;
}

TEST(GlyphCells, CutsACrispLineIntoTheCellsOfItsFont) {
    const QString text = QStringLiteral("ox. x");
    const QImage picture = terminalText({text}, 5);
    const std::optional<GlyphCells> cells = GlyphCells::of(picture, lineBox(0, 5));
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->pitch(), cellWidth);
    ASSERT_EQ(cells->cells().size(), 4);
    const int columns[] = {0, 1, 2, 4};
    for (int i = 0; i < 4; ++i) {
        const GlyphCells::Cell& cell = cells->cells()[i];
        EXPECT_EQ(cell.left, cellAt(0, columns[i]).left()) << i;
        EXPECT_EQ(cell.ink.shapeKey(), inkOf(terminalGlyphs()[text[columns[i]]].rows).shapeKey())
            << i;
    }
    // The period ends a row below the o and the x, which stand on the baseline.
    EXPECT_EQ(cells->cells()[2].ink.bottom(), cells->baseline() + 1);
}

TEST(GlyphCells, AGlyphReachingIntoTheNextCellKeepsAllItsInk) {
    const QString text = QStringLiteral("oxox/.oxox");
    const std::optional<GlyphCells> cells =
        GlyphCells::of(terminalText({text}, 10), lineBox(0, 10));
    ASSERT_TRUE(cells);
    ASSERT_EQ(cells->cells().size(), 10);
    EXPECT_EQ(cells->cells()[4].ink.shapeKey(), inkOf(terminalGlyphs()['/'].rows).shapeKey());
    EXPECT_EQ(cells->cells()[5].ink.shapeKey(), inkOf(terminalGlyphs()['.'].rows).shapeKey());
}

TEST(GlyphCells, TakesOnlyTheLineInTheMiddleOfABoxThatSpansItsNeighbours) {
    const QImage picture = terminalText({"xxxx", "o.o,", "xxxx"}, 4);
    const std::optional<GlyphCells> cells =
        GlyphCells::of(picture, lineBox(0, 4) | lineBox(2, 4));
    ASSERT_TRUE(cells);
    ASSERT_EQ(cells->cells().size(), 4);
    EXPECT_EQ(cells->cells()[1].ink.shapeKey(), inkOf(terminalGlyphs()['.'].rows).shapeKey());
}

TEST(GlyphCells, FindsNoCellsInSmoothedTextLinesThatTouchOrAProportionalFont) {
    EXPECT_FALSE(GlyphCells::of(smoothed(terminalText({"ox.xo,ox"}, 8)), lineBox(0, 8)));

    // The same line again nine rows lower, its tops touching the first one's feet.
    QImage touching = terminalText({"1x1x1x1x", ""}, 8);
    QPainter darker(&touching);
    darker.setCompositionMode(QPainter::CompositionMode_Darken);
    darker.drawImage(0, 9, terminalText({"1x1x1x1x"}, 8));
    darker.end();
    ASSERT_TRUE(GlyphCells::of(terminalText({"1x1x1x1x"}, 8), lineBox(0, 8)));
    EXPECT_FALSE(GlyphCells::of(touching, lineBox(0, 8) | lineBox(1, 8)));

    QImage proportional(420, 30, QImage::Format_Grayscale8);
    proportional.fill(255);
    QPainter painter(&proportional);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(5, 20), QStringLiteral("Meet Wilma at the mill, with twelve maps."));
    painter.end();
    EXPECT_FALSE(GlyphCells::of(proportional, QRect(0, 5, 420, 20)));
}

// A word as the engine reads it: from a column on, the symbols it reads in each cell, each with
// its cell for its box; where a cell has two, the second's box reaching `reach` pixels past it.
struct EngineWord {
    int column;
    QList<QStringList> cells;
    int reach = 0;
};

ReadLine engineLine(int row, const QList<EngineWord>& words, int columns) {
    ReadLine line{lineBox(row, columns), {}};
    for (const EngineWord& word : words) {
        ReadWord read;
        for (qsizetype cell = 0; cell < word.cells.size(); ++cell)
            for (const QString& symbol : word.cells[cell]) {
                QRect box = cellAt(row, word.column + int(cell));
                if (&symbol != &word.cells[cell].front())
                    box.adjust(0, 0, word.reach, 0);
                read.text += symbol;
                read.box |= box;
                read.symbols.append({symbol, box, 90});
            }
        line.words.append(read);
    }
    return line;
}

struct RepairCase {
    const char* name;
    QStringList shown;
    QList<QList<EngineWord>> read;
    QList<QStringList> mended;
    bool smoothPicture = false;
};

TEST(GlyphRepair, MendsWhatTheInkRulesOutAndLeavesTheRest) {
    const RepairCase cases[] = {
        {"a period read as a comma", {"o.o"}, {{{0, {{"o"}, {","}, {"o"}}}}}, {{"o.o"}}},
        {"a dash read as a dash and a tilde", {"- ox"},
         {{{0, {{"-", "~"}}}, {2, {{"o"}, {"x"}}}}}, {{"-", "ox"}}},
        {"two symbols on one cell, one reaching into the next", {"- ox"},
         {{{0, {{"-", "~"}}, 3}, {2, {{"o"}, {"x"}}}}}, {{"-~", "ox"}}},
        {"a 1 read as an i, a copy read right", {"1x x1"},
         {{{0, {{"i"}, {"x"}}}, {3, {{"x"}, {"1"}}}}}, {{"1x", "x1"}}},
        {"a copy on another line counts", {"1x oo", "x1 ox"},
         {{{0, {{"i"}, {"x"}}}, {3, {{"o"}, {"o"}}}}, {{0, {{"x"}, {"1"}}}, {3, {{"o"}, {"x"}}}}},
         {{"1x", "oo"}, {"x1", "ox"}}},
        {"a 1 read as an i with no copy to go by", {"1x oo"},
         {{{0, {{"i"}, {"x"}}}, {3, {{"o"}, {"o"}}}}}, {{"ix", "oo"}}},
        {"copies that do not agree", {"1x 1x 1o"},
         {{{0, {{"i"}, {"x"}}}, {3, {{"7"}, {"x"}}}, {6, {{"1"}, {"o"}}}}}, {{"ix", "7x", "1o"}}},
        {"a word with fewer symbols than cells", {"o.oo"}, {{{0, {{"o"}, {","}, {"o"}}}}},
         {{"o,o"}}},
        {"a smoothed picture", {"o.o"}, {{{0, {{"o"}, {","}, {"o"}}}}}, {{"o,o"}}, true},
    };
    for (const RepairCase& c : cases) {
        int columns = 0;
        for (const QString& line : c.shown)
            columns = std::max(columns, int(line.size()));
        const QImage crisp = terminalText(c.shown, columns);
        QList<ReadLine> lines;
        for (int row = 0; row < c.read.size(); ++row)
            lines.append(engineLine(row, c.read[row], columns));
        GlyphRepair::repair(c.smoothPicture ? smoothed(crisp) : crisp, lines);
        ASSERT_EQ(lines.size(), c.mended.size()) << c.name;
        for (int row = 0; row < lines.size(); ++row) {
            QStringList words;
            for (const ReadWord& word : lines[row].words)
                words.append(word.text);
            EXPECT_EQ(words, c.mended[row]) << c.name << ", line " << row;
        }
    }
}

} // namespace
