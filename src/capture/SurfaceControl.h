#pragma once

#include "capture/CaptureState.h"
#include "capture/CaptureTarget.h"

#include <QPointF>
#include <QRectF>
#include <QString>

namespace quillane {

class OverlayView;

// How the capture overlay answers the mouse, the keyboard and the pointer's movement:
// drawing, moving and resizing the selection, picking a window or the whole screen, the
// overlay's keys, arming the next area, starting a reading or a translation, handing a result
// over, walking the translation target, the hover highlight and the colour picker's aim.
// Points are y-up: view points from the screen's bottom-left corner, global points.
class SurfaceControl {
public:
    static constexpr double dragThreshold = 3;
    static constexpr double hoverStep = 0.5;

    static void mouseDown(OverlayView& surface, QPointF view, bool doubleClick);
    static void mouseDragged(OverlayView& surface, QPointF global);
    static void mouseUp(OverlayView& surface);
    static void rightMouseDown(OverlayView& surface);
    // False for a key the overlay does not take.
    static bool keyDown(OverlayView& surface, int qtKey);
    // The code a key is logged with: the physical key's number on the ANSI layout
    // (Return 36, keypad Enter 76, Escape 53, …); other keys their Qt number.
    static int loggedCode(int qtKey);

    static void confirm(OverlayView& surface);
    static void choose(OverlayView& surface, const PickableWindow& window);
    static void selectScreen(OverlayView& surface);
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

    static void tick(OverlayView& surface);
    // The colour picker's aim follows the pointer to a view point: the whole surface is
    // redrawn, the loupe being drawn anywhere around it.
    static void moveAim(OverlayView& surface, QPointF view);
    static void refreshHover(OverlayView& surface);
    static void setHovered(OverlayView& surface, const std::optional<PickableWindow>& window);

    static void armColour(OverlayView& surface);
    static void takeColour(OverlayView& surface, QPointF view);
    // The backdrop's pixel point under a view point (y-up from the picture's bottom).
    static QPointF picturePoint(const OverlayView& surface, QPointF view);
};

} // namespace quillane
