#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace quillane::tesseract_module {

// A printed line as the engine read it, symbol by symbol, in the picture's own pixels.
struct ReadSymbol {
    QString text;
    QRect box;
    float confidence = 0;
};
struct ReadWord {
    QString text;
    QRect box;
    QList<ReadSymbol> symbols;
};
struct ReadLine {
    QRect box;
    QList<ReadWord> words;
};

// Mends what the engine read of fixed-pitch text, as a terminal draws it, where the glyphs' own
// ink rules the reading out (InkCheck) or the other cells with the same ink outvote it. Each
// word's symbols are laid on the cells of its line (GlyphCells); then, cell by cell:
//   - a look-alike the ink shows takes the place of the mark read (a period for a comma);
//   - a glyph read as several symbols, or as one its ink rules out, takes what the other cells
//     of the picture with the very same ink were read as, when they agree; a bitmap font draws
//     a character with the same pixels wherever it stands. With no such cell it keeps the surest
//     of its readings;
//   - on smoothed text, a glyph read as one thing takes what the other cells with the very same
//     ink were read as at least three times and more than twice as often: the engine reads a
//     lone digit worse than one among others ("0" as "9"), and a terminal draws every glyph
//     with the same pixels in every cell. Crisp text keeps what it was read as there.
// Words whose symbols cannot be laid on their cells, and lines GlyphCells finds no cells in,
// stay as they were read.
class GlyphRepair {
public:
    static void repair(const QImage& grey, QList<ReadLine>& lines);
};

} // namespace quillane::tesseract_module
