#pragma once

#include "platform/tesseract/GlyphInk.h"

#include <QString>
#include <optional>

namespace quillane::tesseract_module {

// What a glyph's ink says against the engine's reading of it, from facts that hold in any
// font: an i has its dot apart, an e closes a hole, a comma is not the same mirrored.
class InkCheck {
public:
    // The mark the ink shows where the engine took it for a look-alike that the ink rules out:
    // a period read as a comma, a tilde as a quote, a straight quote as a curly one, a dash as a
    // tilde. None for any other reading.
    static std::optional<QString> lookAlike(const QString& reading, const GlyphInk& ink);

    // Whether the ink cannot be what was read: a look-alike above, too few pieces for a mark
    // made of several (i j : ; ! ? = "), more than one for a Latin letter or a digit that is
    // drawn in one, or too few holes for a glyph that closes one or two.
    static bool rulesOut(const QString& reading, const GlyphInk& ink);
};

} // namespace quillane::tesseract_module
