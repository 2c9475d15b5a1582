#pragma once

#include <QPointF>
#include <QRect>

class QImage;
class QPainter;

namespace quillane {

// Qt's raster painter hands every drawing call of more than about a hundred rows to the
// global thread pool and waits for it. For the line's pictures, redrawn at the screen's frame
// rate, the hand-over costs more than the drawing itself: the pool is kept to one thread, and
// pictures drawn on every frame are drawn in bands of rows too few to be handed over.
class PaintThreads {
public:
    // Device rows one drawing call may cover and still be drawn on the calling thread.
    static constexpr int bandRows = 64;

    static void keepToOne();
    // Draws the `source` pixels of `image` unscaled (at the image's own pixel ratio) with
    // their top-left corner at `at`, in bands of bandRows rows.
    static void placeInBands(QPainter& painter, const QPointF& at, const QImage& image, const QRect& source);
};

} // namespace quillane
