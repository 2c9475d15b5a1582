#pragma once

#include "core/Tolped.h"

#include <QRectF>

class QPainter;

namespace quillane {

// The face of a picture card: its thumbnail, faded when the file is gone.
class PictureCardFace {
public:
    // `outer` is the card's whole area; the picture sits 4 inside it.
    static void paint(QPainter& painter, const Tolped& card, const QRectF& outer, bool fileMissing);
};

} // namespace quillane
