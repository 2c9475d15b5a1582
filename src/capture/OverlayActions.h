#pragma once

#include "capture/CaptureState.h"
#include "capture/CaptureTarget.h"

#include <QRectF>
#include <QString>

namespace quillane {

class OverlayControls;
class OverlayModel;

// What the capture overlay's keys and its toolbar's chips both set going: confirming the area,
// arming the next area for a reading, a translation, a long capture or the colour picker,
// starting a reading or a translation, handing the words over, walking the translation target
// and the ratio, and what Edit hands over. SurfaceControl and BarClicks call these; nothing here
// knows where the press or the key came from. Rectangles are y-up global points.
class OverlayActions {
public:
    static void confirm(OverlayControls& surface);
    static void armRead(OverlayControls& surface);
    static void armLong(OverlayControls& surface);
    // The Long chip and the L key: the long capture of the selection, else the arm.
    static void longChip(OverlayControls& surface);
    static void translateNow(OverlayControls& surface);
    static void beginTranslation(OverlayControls& surface, const QRectF& rect);
    static void startReading(OverlayControls& surface, const QRectF& rect,
                             CaptureState::ReadingPurpose purpose);
    static void askTranslation(OverlayControls& surface, const QString& words);
    static void finishReading(OverlayControls& surface);
    static void cycleLanguage(OverlayControls& surface);
    static void cycleAspect(OverlayControls& surface);
    static void setAspect(OverlayControls& surface, CropAspect aspect);
    // What E and the edit chip hand over: the chosen window, else the selection, else the
    // whole screen.
    static CaptureTarget editTarget(const OverlayModel& surface);
    static void armColour(OverlayControls& surface);
};

} // namespace quillane
