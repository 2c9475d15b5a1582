#pragma once

#include <QRectF>
#include <QSizeF>

class QPainter;

namespace quillane {

class OverlayCanvas;

// The colour picker on the capture overlay: the loupe while aiming, and once a colour is
// taken the card beside the pixel with its swatch, hex text, leader line and ring.
class ColourPainter {
public:
    static void drawAim(const OverlayCanvas& surface, QPainter& painter);
    static void drawCard(const OverlayCanvas& surface, QPainter& painter);
    // The card's place for a pixel at `point` (view, y-up), kept 12 pt inside the bounds.
    static QRectF cardRect(QPointF point, const QSizeF& size, const QRectF& bounds);
};

} // namespace quillane
