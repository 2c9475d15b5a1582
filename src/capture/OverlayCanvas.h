#pragma once

#include "capture/OverlayModel.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

namespace quillane {

// What the capture overlay's painters (CapturePainter, BarPainter, ColourPainter, ResultCard)
// draw with beyond what they read of it: the widget's own rectangle and points, the dimmed
// picture, the light or dark look, the result card's reveal and whether the live screen shows
// through. Painting writes down where it put the cards and which reveal it drew.
class OverlayCanvas : public virtual OverlayModel {
public:
    // The backdrop under the overlay's dimming.
    virtual const QImage& dimmedBackdrop() const = 0;
    // The widget's own rectangle, in Qt's points.
    virtual QRect widgetRect() const = 0;
    virtual bool isDark() const = 0;
    virtual QPointF toWidget(QPointF view) const = 0;
    virtual QRectF toWidget(const QRectF& view) const = 0;
    // The row alpha of the reveal for row g (1 when no reveal runs).
    virtual double rowAlpha(int g) const = 0;
    virtual bool isRevealing() const = 0;
    virtual void noteReveal(const QString& key, int rows, bool animated) = 0;
    // Whether the live screen shows through the overlay's see-through parts.
    virtual bool showsLiveScreen() const = 0;

protected:
    OverlayCanvas() = default;
    ~OverlayCanvas() = default;
};

} // namespace quillane
