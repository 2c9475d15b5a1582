#include "lineui/ServerFrames.h"

#include "platform/PictureRecorder.h"
#include "platform/ServerCanvas.h"

#include <QWidget>
#include <cmath>

namespace quillane {

namespace {

QRegion devicePixelsOf(const QRegion& region, double pixelRatio) {
    QRegion pixels;
    for (const QRect& rect : region)
        pixels += QRectF(QPointF(rect.topLeft()) * pixelRatio, QSizeF(rect.size()) * pixelRatio)
                      .toAlignedRect();
    return pixels;
}

QSize devicePixelsOf(QSize size, double pixelRatio) {
    return {int(std::ceil(size.width() * pixelRatio)), int(std::ceil(size.height() * pixelRatio))};
}

} // namespace

ServerFrames::ServerFrames(QWidget& view) : view_(view) {}

ServerFrames::~ServerFrames() = default;

ServerCanvas* ServerFrames::canvasFor(QWidget& window, double pixelRatio) {
    const QSize pixels = devicePixelsOf(window.size(), pixelRatio);
    const quint32 id = quint32(window.winId());
    if (canvas_ && (canvas_->window() != id || canvas_->size() != pixels))
        canvas_.reset();
    if (!canvas_ && !unavailable_) {
        canvas_ = ServerCanvas::forWindow(id, pixels);
        // A server that cannot is asked once.
        unavailable_ = !canvas_;
    }
    return canvas_.get();
}

bool ServerFrames::present(const QRegion& region) {
    QWidget* window = view_.window();
    if (!window || !window->isVisible() || unavailable_)
        return false;
    const QRegion drawn = region.translated(view_.mapTo(window, QPoint(0, 0))) & window->rect();
    if (drawn.isEmpty())
        return true;
    const double pixelRatio = window->devicePixelRatioF();
    PictureRecorder recorder(window->size(), pixelRatio, window->logicalDpiX());
    // render() lays the region's corner at the offset given: at its own place, here.
    window->render(&recorder, drawn.boundingRect().topLeft(), drawn, QWidget::DrawChildren);
    if (!recorder.complete())
        return false;
    ServerCanvas* canvas = canvasFor(*window, pixelRatio);
    if (!canvas)
        return false;
    canvas->draw(devicePixelsOf(drawn, pixelRatio), recorder.placed());
    drawn_ += drawn;
    return true;
}

void ServerFrames::settle() {
    if (drawn_.isEmpty())
        return;
    if (QWidget* window = view_.window())
        window->update(drawn_);
    drawn_ = QRegion();
    if (canvas_)
        canvas_->forgetUnused();
}

} // namespace quillane
