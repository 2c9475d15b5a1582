#pragma once

#include "core/Tolped.h"

#include <QIcon>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace quillane {

// The face of a file card: a fan of up to four file icons, the headline and a note line
// (the number of files, or that files are gone), on the plain card paper.
class FileCardFace {
public:
    // `outer` is the card's 158 × 112 area; the face sits 4 inside it.
    static void paint(QPainter& painter, const Tolped& card, const QRectF& outer, bool dark, bool fileMissing);

    // Where icon i of n sits in the fan, relative to the fan's first place.
    static QPointF iconOffset(int i, int n);
    // The file's icon from the desktop's theme, or our own for its kind when the theme has none.
    static QIcon iconFor(const QUrl& url);
    // The text under the headline, or an empty string for none.
    static QString noteLine(const Payload& payload, bool fileMissing);
};

} // namespace quillane
