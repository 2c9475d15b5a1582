#pragma once

#include "core/Tolped.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace quillane {

// The face of a text card: the text as copied (links and code too, code in a monospaced
// font), a colour value painted as a swatch with readable ink, and the caption under it.
class TextCardFace {
public:
    // `outer` is the card's 158 × 112 area; the face sits 4 inside it. `shownText` is
    // shownText() of the card's text, worked out once when the card changes.
    static void paint(QPainter& painter, const Tolped& card, const QString& shownText, const QRectF& outer, bool dark);

    // Where the text lines go, for a face of that content rectangle.
    static QRectF textArea(const QRectF& content, bool hasCaption);

    // The text as the card shows it: control characters and direction marks as the mark of
    // OutsideText, tabs and line breaks as they are (a "\r\n" or a lone "\r" is one break).
    // The stored text, and what is copied back, are not touched.
    static QString shownText(const QString& text);
};

} // namespace quillane
