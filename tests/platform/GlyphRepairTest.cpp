// Fixed-pitch lines cut into their cells, and what the engine read of them mended where the
// glyphs' ink rules the reading out or their copies outvote it: lines set in a terminal's 6×13
// shapes and in a smoothed monospace font, and readings as the engine gives them for such lines
// (a symbol's box on its cell, now and then two on one cell).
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

// A smoothed terminal line: each character drawn at the start of its cell, as a terminal
// draws a smoothed monospace font, so that a character has the same pixels in every cell.
constexpr int smoothPitch = 9, smoothLineHeight = 20;

QRect smoothCell(int column) {
    return QRect(4 + column * smoothPitch, 4, smoothPitch, smoothLineHeight);
}

QImage smoothTerminalLine(const QString& text) {
    QImage picture(8 + int(text.size()) * smoothPitch, smoothLineHeight + 8, QImage::Format_Grayscale8);
    picture.fill(255);
    QPainter painter(&picture);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (qsizetype column = 0; column < text.size(); ++column)
        painter.drawText(smoothCell(int(column)), Qt::AlignLeft | Qt::AlignVCenter, text.mid(column, 1));
    return picture;
}

TEST(GlyphCells, CutsASmoothedTerminalLineIntoItsCells) {
    const QImage picture = smoothTerminalLine(QStringLiteral("sda 8:0 0 476"));
    const std::optional<GlyphCells> cells = GlyphCells::of(picture, smoothCell(0) | smoothCell(12));
    ASSERT_TRUE(cells);
    EXPECT_TRUE(cells->isSmooth());
    EXPECT_EQ(cells->pitch(), smoothPitch);
    ASSERT_EQ(cells->cells().size(), 10);
    // The two zeros, in their own cells: the same ink.
    EXPECT_EQ(cells->cells()[5].ink.shapeKey(), cells->cells()[6].ink.shapeKey());
    EXPECT_FALSE(GlyphCells::of(terminalText({"ox.xo,ox"}, 8), lineBox(0, 8))->isSmooth());
}

TEST(GlyphCells, FindsNoCellsInBlurredTextLinesThatTouchOrAProportionalFont) {
    // Blurred till its glyphs run together, a line keeps no pitch.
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

// A word as the engine reads a smoothed line: a symbol a cell, from a column on.
ReadWord smoothWord(int column, const QString& text) {
    ReadWord word{text, {}, {}};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QRect box = smoothCell(column + int(i)).adjusted(1, 3, -1, -4);
        word.box |= box;
        word.symbols.append({text.mid(i, 1), box, 90});
    }
    return word;
}

struct OutvoteCase {
    const char* name;
    QString shown;
    // Each word's first column and what the engine read there.
    QList<std::pair<int, QString>> read;
    QStringList mended;
};

TEST(GlyphRepair, OnSmoothedTextCopiesOfAGlyphOutvoteALoneReading) {
    const OutvoteCase cases[] = {
        {"a lone 0 read as a 9 against three copies read right", "8:0 0 10 20",
         {{0, "8:0"}, {4, "9"}, {6, "10"}, {9, "20"}}, {"8:0", "0", "10", "20"}},
        {"a 0 read as an o within a word", "sr0 8:0 10 20", {{0, "sro"}, {4, "8:0"}, {8, "10"}, {11, "20"}},
         {"sr0", "8:0", "10", "20"}},
        {"two copies are too few", "8:0 0 10", {{0, "8:0"}, {4, "9"}, {6, "10"}}, {"8:0", "9", "10"}},
        {"copies not twice as many as the reading", "0 0 0 0 0",
         {{0, "9"}, {2, "9"}, {4, "0"}, {6, "0"}, {8, "0"}}, {"9", "9", "0", "0", "0"}},
        {"a real 9 is its own ink", "9 0 0 0", {{0, "9"}, {2, "0"}, {4, "0"}, {6, "0"}}, {"9", "0", "0", "0"}},
    };
    for (const OutvoteCase& c : cases) {
        const QImage picture = smoothTerminalLine(c.shown);
        ReadLine line{smoothCell(0) | smoothCell(int(c.shown.size()) - 1), {}};
        for (const auto& [column, text] : c.read)
            line.words.append(smoothWord(column, text));
        QList<ReadLine> lines{line};
        GlyphRepair::repair(picture, lines);
        QStringList words;
        for (const ReadWord& word : lines.first().words)
            words.append(word.text);
        EXPECT_EQ(words, c.mended) << c.name;
    }
}

TEST(GlyphRepair, OnCrispTextCopiesDoNotOutvoteAReadingTheInkAllows) {
    // Three copies of the 6×13 "1" read right do not make the one read as a 7 a 1: crisp text
    // is mended only where the ink rules a reading out.
    const QImage crisp = terminalText({"1 1 1 1"}, 7);
    QList<ReadLine> lines{engineLine(0, {{0, {{"7"}}}, {2, {{"1"}}}, {4, {{"1"}}}, {6, {{"1"}}}}, 7)};
    GlyphRepair::repair(crisp, lines);
    QStringList words;
    for (const ReadWord& word : lines.first().words)
        words.append(word.text);
    EXPECT_EQ(words, (QStringList{"7", "1", "1", "1"}));
}

} // namespace
