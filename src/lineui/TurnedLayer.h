#pragma once

#include <QImage>
#include <QPointF>

class QPainter;
class QRectF;

namespace quillane {

// A picture turned at the screen's pixel size and placed on whole pixels: a card resting at
// its tilt is turned once and from then on only moved with the line.
//
// The painter hands the rows of a large turned picture to helper threads, which for a card
// costs more in hand-offs than the turning itself; pictures are turned and placed here in
// bands of rows too few to be shared out.
class TurnedLayer {
public:
    // Whether the painter only moves and scales by the screen's pixel ratio, so a picture
    // can be placed on its pixels.
    static bool canPlace(const QPainter& painter);
    // Draws `source`, which covers `bounds` around the painter's origin, turned by `degrees`
    // about that origin; the turned picture is made when the source, angle or pixel ratio
    // changes, and placed on the nearest whole pixel. Only for a painter that can place.
    void draw(QPainter& painter, const QImage& source, const QRectF& bounds, double degrees);
    void forget() { image_ = QImage(); }
    // Draws `source`, which covers `bounds` around the painter's origin, turned by `degrees`
    // about that origin and resampled where it lands, for a picture whose angle changes
    // from frame to frame.
    static void drawTurning(QPainter& painter, const QImage& source, const QRectF& bounds, double degrees);

private:
    void make(const QImage& source, const QRectF& bounds, double degrees, double pixelRatio);

    QImage image_;
    QPointF topLeft_;  // of the turned picture, from the origin, on whole pixels
    qint64 sourceKey_ = 0;
    double degrees_ = 0;
};

} // namespace quillane
