#pragma once

#include "platform/tesseract/GlyphInk.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <optional>

namespace quillane::tesseract_module {

// One printed line of fixed-pitch text cut into its cells, as a terminal draws it, in a bitmap
// font (crisp) or a smoothed one on a plain ground: every glyph in a cell of the same width, most with a column of ground between
// them. A glyph may reach a pixel into the next cell (a slash, an underscore): each piece of
// ink belongs to the cell its middle stands in.
class GlyphCells {
public:
    struct Cell {
        int left = 0;   // the picture's column the cell starts at
        int middle = 0; // the picture's column in the middle of the cell's ink
        GlyphInk ink;   // in the line's rows: its bottom counts from the line's top
    };

    // A line is crisp when it has at most this many shades: one ground and a few inks, as a
    // terminal draws a bitmap font in its colours. Smoothed text has a dozen or more, a JPEG
    // hundreds.
    static constexpr int mostShades = 6;
    // A pixel is ink when it is this far from the ground's shade.
    static constexpr int leastContrast = 24;

    // The cells with ink of the line the engine found in `lineBox` of the grey picture, left to
    // right; none when the line is neither crisp nor smoothed on a plain ground, or its ink
    // keeps no fixed pitch.
    static std::optional<GlyphCells> of(const QImage& grey, const QRect& lineBox);

    int pitch() const { return cellWidth; }
    // Whether the line's glyphs are smoothed: more shades than a crisp line has.
    bool isSmooth() const { return smooth; }
    const QList<Cell>& cells() const { return inked; }
    // The line's row most of its glyphs end on.
    int baseline() const { return baselineRow; }

private:
    int cellWidth = 0;
    bool smooth = false;
    int baselineRow = 0;
    QList<Cell> inked;
};

} // namespace quillane::tesseract_module
