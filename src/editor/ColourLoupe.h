#pragma once

#include "editor/ColourSampler.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace quillane {

// The round magnifier the eyedropper and the capture's colour picker aim with: an 11 × 11
// neighbourhood magnified into a 100 pt circle, the centre pixel marked, its hex text in a
// capsule under it. Coordinates are the view's own points, y down, as the widget draws.
class ColourLoupe {
public:
    // The magnifying circle's size, in points.
    static constexpr double diameter = 100;

    // Where the loupe's centre goes for a pointer in a view of `bounds` (only its size
    // counts): 66 pt right of and above the pointer, pushed back so the circle keeps 10 pt
    // from the left, right and top edges and the capsule 10 pt from the bottom edge.
    static QPointF centre(QPointF pointer, const QRectF& bounds);

    // Everything the loupe centred at `centre` paints lies inside this rectangle, so it is
    // what a view repaints when the loupe moves.
    static QRectF area(QPointF centre);

    // Paints the loupe; the painter's state is left as it was.
    static void draw(QPainter& painter, const ColourSampler::Neighbourhood& neighbourhood, QPointF centre);
};

} // namespace quillane
