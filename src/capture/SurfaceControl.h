#pragma once

#include "capture/CaptureState.h"
#include "capture/CaptureTarget.h"

#include <QPointF>
#include <QRectF>
#include <QString>

namespace quillane {

class CaptureSurface;

// How the capture overlay answers the mouse, the keyboard and the pointer's movement:
// drawing, moving and resizing the selection, picking a window or the whole screen, the
// overlay's keys, arming the next area, starting a reading or a translation, handing a result
// over, walking the translation target, the hover highlight and the colour picker's aim.
// Points are y-up: view points from the screen's bottom-left corner, global points.
class SurfaceControl {
public:
    static constexpr double dragThreshold = 3;
    static constexpr double hoverStep = 0.5;

    static void mouseDown(CaptureSurface& surface, QPointF view, bool doubleClick);
    static void mouseDragged(CaptureSurface& surface, QPointF global);
    static void mouseUp(CaptureSurface& surface);
    static void rightMouseDown(CaptureSurface& surface);
    // False for a key the overlay does not take.
    static bool keyDown(CaptureSurface& surface, int qtKey);
    // The code a key is logged with: the physical key's number on the ANSI layout
    // (Return 36, keypad Enter 76, Escape 53, …); other keys their Qt number.
    static int loggedCode(int qtKey);

    static void confirm(CaptureSurface& surface);
    static void choose(CaptureSurface& surface, const PickableWindow& window);
    static void selectScreen(CaptureSurface& surface);
    static void armRead(CaptureSurface& surface);
    static void armLong(CaptureSurface& surface);
    // The Long chip and the L key: the long capture of the selection, else the arm.
    static void longChip(CaptureSurface& surface);
    static void translateNow(CaptureSurface& surface);
    static void beginTranslation(CaptureSurface& surface, const QRectF& rect);
    static void startReading(CaptureSurface& surface, const QRectF& rect,
                             CaptureState::ReadingPurpose purpose);
    static void askTranslation(CaptureSurface& surface, const QString& words);
    static void finishReading(CaptureSurface& surface);
    static void cycleLanguage(CaptureSurface& surface);
    static void cycleAspect(CaptureSurface& surface);
    static void setAspect(CaptureSurface& surface, CropAspect aspect);
    // What E and the edit chip hand over: the chosen window, else the selection, else the
    // whole screen.
    static CaptureTarget editTarget(const CaptureSurface& surface);

    static void tick(CaptureSurface& surface);
    // The colour picker's aim follows the pointer to a view point: the whole surface is
    // redrawn, the loupe being drawn anywhere around it.
    static void moveAim(CaptureSurface& surface, QPointF view);
    static void refreshHover(CaptureSurface& surface);
    static void setHovered(CaptureSurface& surface, const std::optional<PickableWindow>& window);

    static void armColour(CaptureSurface& surface);
    static void takeColour(CaptureSurface& surface, QPointF view);
    // The backdrop's pixel point under a view point (y-up from the picture's bottom).
    static QPointF picturePoint(const CaptureSurface& surface, QPointF view);
};

} // namespace quillane
