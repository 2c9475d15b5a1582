#pragma once

#include "capture/PickableWindow.h"

#include <QPointF>
#include <optional>

namespace quillane {

class OverlayView;

// How the capture overlay answers the mouse, the keyboard and the pointer's movement:
// drawing, moving and resizing the selection, picking a window or the whole screen, the
// overlay's keys, the hover highlight and the colour picker's aim. A press goes to the toolbar
// (BarClicks) first; what a key or a chip sets going is OverlayActions'.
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

    static void choose(OverlayView& surface, const PickableWindow& window);
    static void selectScreen(OverlayView& surface);

    static void tick(OverlayView& surface);
    // The colour picker's aim follows the pointer to a view point: the whole surface is
    // redrawn, the loupe being drawn anywhere around it.
    static void moveAim(OverlayView& surface, QPointF view);
    static void refreshHover(OverlayView& surface);
    static void setHovered(OverlayView& surface, const std::optional<PickableWindow>& window);

    static void takeColour(OverlayView& surface, QPointF view);
    // The backdrop's pixel point under a view point (y-up from the picture's bottom).
    static QPointF picturePoint(const OverlayView& surface, QPointF view);
};

} // namespace quillane
