#pragma once

#include "capture/CaptureRequests.h"
#include "capture/OverlayModel.h"

#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

class QTimer;

namespace quillane {

// What the helpers that drive the capture overlay (SurfaceControl, OverlayActions, BarClicks,
// LongCapture) ask of it beyond what they read: its outcomes, the pointer, the selection, later
// turns, the toolbar's passing message, redrawing, the pointer's shape, stopping its timers,
// and the long capture's stitcher and sampling timer (the long capture is entered from a key,
// a chip or a drawn area, so whatever drives the overlay may start it).
class OverlayControls : public virtual OverlayModel {
public:
    CaptureRequests requests;

    // The pointer now, in global points.
    virtual QPointF pointer() const = 0;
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

    using OverlayModel::stitcher;
    virtual LongStitcher& stitcher() = 0;
    virtual QTimer& sampling() = 0;

protected:
    OverlayControls() = default;
    ~OverlayControls() = default;
};

} // namespace quillane
