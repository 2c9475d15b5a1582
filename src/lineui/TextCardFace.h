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
    // `outer` is the card's 158 × 112 area; the face sits 4 inside it.
    static void paint(QPainter& painter, const Tolped& card, const QRectF& outer, bool dark);

    // Where the text lines go, for a face of that content rectangle.
    static QRectF textArea(const QRectF& content, bool hasCaption);

    // The text as the card shows it: control characters other than tab and line break
    // (a "\r\n" or a lone "\r" is one break) draw as nothing. The stored text is not touched.
    static QString shownText(const QString& text);
    // The line laid out as an isolate, so that its direction marks cannot reach past it.
    static QString isolated(const QString& line);
};

} // namespace quillane
