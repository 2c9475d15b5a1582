#pragma once

// Glyphs of a bitmap font drawn as rows of text, '#' for ink, in the shapes of a terminal's 6×13
// font, and crisp lines set from them in cells 6 pixels wide.

#include "platform/tesseract/GlyphInk.h"

#include <QHash>
#include <QImage>
#include <QRect>
#include <QStringList>

namespace quillane::test {

struct GlyphArt {
    QStringList rows;
    int bottom = 0; // the last row's place against the baseline: 1 is a row below it
};

inline tesseract_module::GlyphInk inkOf(const QStringList& rows) {
    tesseract_module::PixelGrid<bool> ink(
        QSize(rows.isEmpty() ? 0 : int(rows.front().size()), int(rows.size())));
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            ink[{x, y}] = rows[y][x] == QLatin1Char('#');
    return tesseract_module::GlyphInk(ink);
}

inline const QHash<QChar, GlyphArt>& terminalGlyphs() {
    static const QHash<QChar, GlyphArt> glyphs{
        {'o', {{".###.", "#...#", "#...#", "#...#", "#...#", ".###."}}},
        {'x', {{"#...#", ".#.#.", "..#..", "..#..", ".#.#.", "#...#"}}},
        {'1', {{"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}}},
        {'i', {{"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}}},
        {'.', {{"..#..", ".###.", "..#.."}, 1}},
        {',', {{"..##.", "..#..", ".#..."}, 1}},
        {'-', {{"#####"}, -5}},
        {'~', {{".#..#", "#.#.#", "#..#."}, -6}},
        // A slash that reaches a column into the next cell, as some fonts draw it.
        {'/', {{"......#", ".....#.", "....#..", "...#...", "..#....", ".#.....", "#......"}}},
    };
    return glyphs;
}

constexpr int cellWidth = 6;
constexpr int lineHeight = 13;
constexpr int borderPixels = 5;
constexpr int baselineInLine = 10; // the cell's row the glyphs stand on

// The cell of the `column`th character of the `row`th line of a picture set by `terminalText`.
inline QRect cellAt(int row, int column) {
    return QRect(borderPixels + column * cellWidth, borderPixels + row * lineHeight, cellWidth,
                 lineHeight);
}

// The lines set in the glyphs above, black on white; a space, or a character with no glyph,
// leaves its cell empty.
inline QImage terminalText(const QStringList& lines, int columns) {
    QImage picture(2 * borderPixels + columns * cellWidth,
                   2 * borderPixels + int(lines.size()) * lineHeight, QImage::Format_Grayscale8);
    picture.fill(255);
    for (int row = 0; row < lines.size(); ++row)
        for (int column = 0; column < lines[row].size(); ++column) {
            const auto glyph = terminalGlyphs().constFind(lines[row][column]);
            if (glyph == terminalGlyphs().cend())
                continue;
            const QRect cell = cellAt(row, column);
            const int top = cell.top() + baselineInLine + glyph->bottom - int(glyph->rows.size()) + 1;
            for (int y = 0; y < glyph->rows.size(); ++y)
                for (int x = 0; x < glyph->rows[y].size(); ++x)
                    if (glyph->rows[y][x] == QLatin1Char('#'))
                        picture.scanLine(top + y)[cell.left() + x] = 0;
        }
    return picture;
}

} // namespace quillane::test
