#include "platform/PaintThreads.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QThreadPool>
#include <algorithm>

namespace quillane {

// Qt's raster fills use the global pool; nothing of ours does (our queues have pools of
// their own).
void PaintThreads::keepToOne() { QThreadPool::globalInstance()->setMaxThreadCount(1); }

void PaintThreads::placeInBands(QPainter& painter, const QPointF& at, const QImage& image, const QRect& source) {
    const QRect within = source & image.rect();
    // Only the raster painter hands work over; any other takes the picture in one piece.
    if (painter.paintEngine() && painter.paintEngine()->type() != QPaintEngine::Raster) {
        painter.drawImage(at + QPointF(within.topLeft() - source.topLeft()) / image.devicePixelRatio(),
                          image, within);
        return;
    }
    const double ratio = image.devicePixelRatio();
    for (int top = within.top(); top <= within.bottom(); top += bandRows) {
        const QRect band(within.left(), top, within.width(), std::min(bandRows, within.bottom() + 1 - top));
        painter.drawImage(at + QPointF(band.left() - source.left(), band.top() - source.top()) / ratio, image, band);
    }
}

} // namespace quillane
