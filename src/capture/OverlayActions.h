#pragma once

#include "capture/CaptureState.h"
#include "capture/CaptureTarget.h"

#include <QRectF>
#include <QString>

namespace quillane {

class OverlayView;

// What the capture overlay's keys and its toolbar's chips both set going: confirming the area,
// arming the next area for a reading, a translation, a long capture or the colour picker,
// starting a reading or a translation, handing the words over, walking the translation target
// and the ratio, and what Edit hands over. SurfaceControl and BarClicks call these; nothing here
// knows where the press or the key came from. Rectangles are y-up global points.
class OverlayActions {
public:
    static void confirm(OverlayView& surface);
    static void armRead(OverlayView& surface);
    static void armLong(OverlayView& surface);
    // The Long chip and the L key: the long capture of the selection, else the arm.
    static void longChip(OverlayView& surface);
    static void translateNow(OverlayView& surface);
    static void beginTranslation(OverlayView& surface, const QRectF& rect);
    static void startReading(OverlayView& surface, const QRectF& rect,
                             CaptureState::ReadingPurpose purpose);
    static void askTranslation(OverlayView& surface, const QString& words);
    static void finishReading(OverlayView& surface);
    static void cycleLanguage(OverlayView& surface);
    static void cycleAspect(OverlayView& surface);
    static void setAspect(OverlayView& surface, CropAspect aspect);
    // What E and the edit chip hand over: the chosen window, else the selection, else the
    // whole screen.
    static CaptureTarget editTarget(const OverlayView& surface);
    static void armColour(OverlayView& surface);
};

} // namespace quillane
