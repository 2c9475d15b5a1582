/*
 * Renders a widget into an image on first request and hands out the kept image while its pixel
 * size and ratio still match. An event filter on the widget drops the image, so the next request
 * renders afresh. The returned reference points into the hash and holds only until the hash next
 * changes.
 */
#include "lineui/WidgetSnapshots.h"

#include <QEvent>
#include <QWidget>
#include <cmath>

namespace quillane {

const QImage& WidgetSnapshots::of(QWidget& widget, double pixelRatio) {
    const QSize pixels(int(std::ceil(widget.width() * pixelRatio)),
                       int(std::ceil(widget.height() * pixelRatio)));
    auto found = pictures_.find(&widget);
    if (found != pictures_.end() && found->size() == pixels &&
        found->devicePixelRatio() == pixelRatio)
        return *found;
    if (found == pictures_.end()) {
        widget.installEventFilter(this);
        connect(&widget, &QObject::destroyed, this,
                [this](QObject* gone) { pictures_.remove(gone); });
    }
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    // render() sends the widget a Paint event that passes through the filter below; the flag marks
    // it as this class's own.
    taking_ = true;
    widget.render(&picture, QPoint(), QRegion(),
                  widget.autoFillBackground() ? QWidget::DrawWindowBackground
                                              : QWidget::RenderFlags());
    taking_ = false;
    return *pictures_.insert(&widget, picture);
}

bool WidgetSnapshots::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A resize drops the picture even while recording.
    if ((type == QEvent::Paint && !taking_ && !recording_) || type == QEvent::Resize)
        pictures_.remove(watched);
    return false;
}

} // namespace quillane
