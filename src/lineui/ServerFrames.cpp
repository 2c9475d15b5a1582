#include "lineui/ServerFrames.h"

#include "platform/PictureRecorder.h"
#include "platform/ServerCanvas.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <utility>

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
        if (canvas_ && window.windowHandle())
            window.windowHandle()->installEventFilter(this);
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
    const std::optional<QList<PictureRecorder::Placed>> frame =
        recorder.complete() ? recorder.placed() : withSnapshots(recorder, *window, pixelRatio);
    if (!frame)
        return false;
    ServerCanvas* canvas = canvasFor(*window, pixelRatio);
    if (!canvas)
        return false;
    canvas->draw(devicePixelsOf(drawn, pixelRatio), *frame);
    stale_ += drawn;
    return true;
}

std::optional<QList<PictureRecorder::Placed>>
ServerFrames::withSnapshots(const PictureRecorder& recorder, QWidget& window, double pixelRatio) {
    QHash<const QPaintDevice*, qsizetype> refused;
    for (const PictureRecorder::Refusal& refusal : recorder.refusals()) {
        auto* widget = dynamic_cast<QWidget*>(const_cast<QPaintDevice*>(refusal.painted));
        if (!widget || widget == &window || widget == &view_ || !window.isAncestorOf(widget))
            return std::nullopt;
        refused.insert(widget, refusal.firstAt);
    }
    QList<PictureRecorder::Placed> frame;
    const QList<PictureRecorder::Placed>& placed = recorder.placed();
    for (qsizetype at = 0; at <= placed.size(); ++at) {
        for (auto it = refused.cbegin(); it != refused.cend(); ++it) {
            if (it.value() != at)
                continue;
            auto* widget = dynamic_cast<QWidget*>(const_cast<QPaintDevice*>(it.key()));
            const QPointF corner = QPointF(widget->mapTo(&window, QPoint(0, 0))) * pixelRatio;
            const QImage& picture = snapshots_.of(*widget, pixelRatio);
            frame.append({picture, picture.rect(),
                          QTransform::fromTranslate(corner.x(), corner.y()), 1.0, false, false,
                          widget});
        }
        if (at < placed.size() && !refused.contains(placed[at].painted))
            frame.append(placed[at]);
    }
    return frame;
}

void ServerFrames::settle() {
    if (canvas_)
        canvas_->forgetUnused();
    // A window shown again is painted anew by Qt all over.
    const QWidget* window = view_.window();
    if (!window || !window->isVisible())
        stale_ = QRegion();
}

// Qt answers an expose from its backing store: what the server drew there is painted into it
// first.
bool ServerFrames::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && !stale_.isEmpty()) {
        if (QWidget* window = view_.window(); window && watched == window->windowHandle())
            window->update(std::exchange(stale_, QRegion()));
    }
    return false;
}

} // namespace quillane
