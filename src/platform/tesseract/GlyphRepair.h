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

// Mends what the engine read of crisp fixed-pitch text, a terminal's bitmap font, where the
// glyphs' own ink rules the reading out (InkCheck). Each word's symbols are laid on the cells
// of its line (GlyphCells); then, cell by cell:
//   - a look-alike the ink shows takes the place of the mark read (a period for a comma);
//   - a glyph read as several symbols, or as one its ink rules out, takes what the other cells
//     of the picture with the very same ink were read as, when they agree; a bitmap font draws
//     a character with the same pixels wherever it stands. With no such cell it keeps the surest
//     of its readings.
// Words whose symbols cannot be laid on their cells, and lines that are not crisp or keep no
// pitch, stay as they were read.
class GlyphRepair {
public:
    static void repair(const QImage& grey, QList<ReadLine>& lines);
};

} // namespace quillane::tesseract_module
