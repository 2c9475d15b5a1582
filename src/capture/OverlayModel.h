#pragma once

#include "capture/CapturePreview.h"
#include "capture/CaptureState.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

class QScreen;

namespace quillane {

class LongStitcher;

// What every helper of the capture overlay reads of it: its state and the preview's stand-ins,
// the words and translation shown, the frozen picture, the screen's frames, view and global
// points, and the long capture's stitched picture so far. The toolbar's layout (CaptureBar)
// needs no more. OverlayCanvas adds what the painters draw with, OverlayControls what the
// pointer, the keys, the toolbar's presses and the long capture drive; CaptureSurface is the
// one implementation of all three, and the helpers never see the widget itself, so they need
// not include it and it may include them. Points are y-up: view points from the screen's
// bottom-left corner, global points as ScreenSpace has them.
class OverlayModel {
public:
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

    virtual const QImage& backdrop() const = 0;
    virtual QScreen* captureScreen() const = 0;
    // The screen's frame in global points.
    virtual QRectF screenFrame() const = 0;
    // The screen's usable area (without panels) in global points.
    virtual QRectF visibleFrame() const = 0;
    virtual QRectF viewBounds() const = 0;
    virtual QPointF toGlobal(QPointF view) const = 0;
    virtual QRectF toView(const QRectF& global) const = 0;
    virtual QPointF toView(QPointF global) const = 0;

    virtual const LongStitcher& stitcher() const = 0;

protected:
    OverlayModel() = default;
    OverlayModel(const OverlayModel&) = delete;
    OverlayModel& operator=(const OverlayModel&) = delete;
    ~OverlayModel() = default;
};

} // namespace quillane
