#pragma once

#include "editor/ToolStyle.h"

#include <QFont>
#include <QSizeF>
#include <QString>

class QPainter;

namespace quillane {

// Where a style becomes a font and a measured block of text, so the mark on the picture and
// the text being typed show the same text the same way. Sizes are picture pixels. Lines
// break only at the text's own line breaks.
class TextLayout {
public:
    // The application font at max(1, fontSize) pixels, bold and italic as the style says.
    static QFont font(const ToolStyle& style);
    // The colour with the style's opacity in place of its own alpha.
    static QColor colour(const ToolStyle& style);
    // The widest line rounded up plus 2, by the lines' height rounded up; an empty text
    // measures as one space.
    static QSizeF size(const QString& text, const ToolStyle& style);
    // Draws the text with its top-left corner at the painter's origin, y down.
    static void draw(QPainter& painter, const QString& text, const ToolStyle& style);
};

} // namespace quillane
