#pragma once

#include <QPointF>
#include <QRectF>

namespace quillane {

// The zoom preview and the search panel reckon in desktop points with y growing upwards
// from the bottom of the primary screen; Qt puts the origin at the top left with y
// downwards. Values cross between the two only here.
class UpwardCoordinates {
public:
    // The bottom edge of the primary screen in Qt's coordinates; 0 without screens.
    static qreal baseline();

    static QPointF toQt(QPointF upward);
    static QPointF fromQt(QPointF qt);
    static QRectF toQt(const QRectF& upward);
    static QRectF fromQt(const QRectF& qt);

    // A point inside a window of this height: upward from its lower left corner, or Qt's
    // from its upper left.
    static QPointF inWindowToQt(QPointF upward, qreal windowHeight);
    static QPointF inWindowFromQt(QPointF qt, qreal windowHeight);
};

} // namespace quillane
