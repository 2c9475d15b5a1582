#pragma once

#include "platform/tesseract/PixelGrid.h"

#include <QByteArray>

namespace quillane::tesseract_module {

// The ink of one glyph of a crisp picture (a bitmap font: every pixel ink or ground), cropped
// to its box, with what its shape says whatever the font: how many pieces it is in, how many
// holes it closes, whether it is the same mirrored, whether its pieces are plain bars.
class GlyphInk {
public:
    GlyphInk() = default;
    // The ink of a frame, true where a pixel is ink.
    explicit GlyphInk(const PixelGrid<bool>& frame);

    bool isEmpty() const { return bits.size().isEmpty(); }
    int width() const { return bits.size().width(); }
    int height() const { return bits.size().height(); }
    // The frame's row of the ink's lowest pixel.
    int bottom() const { return bottomRow; }

    // Pieces of ink touching at an edge or a corner.
    int pieces() const { return pieceCount; }
    // Regions of ground the ink closes all around.
    int holes() const { return holeCount; }
    bool mirrorSymmetric() const;
    // Each piece fills its own box, and is taller than wide: the strokes of a straight quote.
    bool uprightBars() const { return barsOnly && piecesTallerThanWide; }
    // One piece that fills its box, at least twice as wide as tall: a dash.
    bool flatBar() const { return pieceCount == 1 && barsOnly && width() >= 2 * height(); }

    // The ink's size and pixels: two glyphs of one bitmap font with the same key are the same
    // glyph, wherever they stand on the line (with the same bottom above the baseline).
    QByteArray shapeKey() const;

private:
    void measurePieces();
    void countHoles();

    int bottomRow = 0;
    PixelGrid<bool> bits;
    int pieceCount = 0;
    int holeCount = 0;
    bool barsOnly = false;
    bool piecesTallerThanWide = false;
};

} // namespace quillane::tesseract_module
