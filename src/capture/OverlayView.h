#pragma once

#include "capture/CapturePreview.h"
#include "capture/CaptureRequests.h"
#include "capture/CaptureState.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

class QScreen;
class QTimer;

namespace quillane {

class LongStitcher;

// What the overlay's helpers (SurfaceControl, CaptureBar, BarClicks, the painters, ResultCard,
// LongCapture) see of the overlay: its state, its outcomes, its coordinates and the few things
// they ask of the widget. CaptureSurface is the one implementation; the helpers never see the
// widget itself, so they need not include it and it may include them. Points are y-up: view
// points from the screen's bottom-left corner, global points as ScreenSpace has them.
class OverlayView {
public:
    CaptureRequests requests;

    virtual CaptureState& state() = 0;
    virtual const CaptureState& state() const = 0;
    virtual CapturePreview& preview() = 0;
    virtual const CapturePreview& preview() const = 0;

    // The words being read: found words, or the preview's words when nothing is read.
    std::optional<QString> words() const;
    // The translation, or the preview's.
    std::optional<QString> shownTranslation() const;
    // Words are read, being read, or stood in for by the preview's.
    bool isReading() const;

    // --- Pictures, frames and coordinates ---
    virtual const QImage& backdrop() const = 0;
    // The backdrop under the overlay's dimming.
    virtual const QImage& dimmedBackdrop() const = 0;
    virtual QScreen* captureScreen() const = 0;
    // The screen's frame in global points.
    virtual QRectF screenFrame() const = 0;
    // The screen's usable area (without panels) in global points.
    virtual QRectF visibleFrame() const = 0;
    virtual QRectF viewBounds() const = 0;
    // The widget's own rectangle, in Qt's points.
    virtual QRect widgetRect() const = 0;
    virtual bool isDark() const = 0;
    virtual QPointF toWidget(QPointF view) const = 0;
    virtual QRectF toWidget(const QRectF& view) const = 0;
    virtual QPointF toGlobal(QPointF view) const = 0;
    virtual QRectF toView(const QRectF& global) const = 0;
    virtual QPointF toView(QPointF global) const = 0;
    // The pointer now, in global points.
    virtual QPointF pointer() const = 0;

    // --- What the helpers ask of the overlay ---
    // Replaces the selection; a change puts out the Again mark.
    virtual void setSelection(const std::optional<QRectF>& selection) = 0;
    // Runs an action on a later turn, unless the overlay is gone by then.
    virtual void post(std::function<void()> action) = 0;
    // A passing message in the toolbar's line for two seconds.
    virtual void say(const QString& message) = 0;
    // Redraws view rectangles (y-up) or everything.
    virtual void redraw() = 0;
    virtual void redraw(const QRectF& view) = 0;
    virtual void setPointerShape(Qt::CursorShape shape) = 0;
    // Stops the overlay's timers: the pointer watch, the reveal, the passing message, sampling.
    virtual void endTracking() = 0;
    // The row alpha of the reveal for row g (1 when no reveal runs).
    virtual double rowAlpha(int g) const = 0;
    virtual bool isRevealing() const = 0;
    virtual void noteReveal(const QString& key, int rows, bool animated) = 0;
    // Whether the live screen shows through the overlay's see-through parts.
    virtual bool showsLiveScreen() const = 0;

    // --- The long capture's ---
    virtual LongStitcher& stitcher() = 0;
    virtual const LongStitcher& stitcher() const = 0;
    virtual QTimer& sampling() = 0;

protected:
    OverlayView() = default;
    OverlayView(const OverlayView&) = delete;
    OverlayView& operator=(const OverlayView&) = delete;
    ~OverlayView() = default;
};

} // namespace quillane
