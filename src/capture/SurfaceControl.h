#pragma once

#include "capture/PickableWindow.h"

#include <QPointF>
#include <optional>

namespace quillane {

class OverlayControls;
class OverlayModel;

// How the capture overlay answers the mouse, the keyboard and the pointer's movement:
// drawing, moving and resizing the selection, picking a window or the whole screen, the
// overlay's keys, the hover highlight and the colour picker's aim. A press goes to the toolbar
// (BarClicks) first; what a key or a chip sets going is OverlayActions'.
// Points are y-up: view points from the screen's bottom-left corner, global points.
class SurfaceControl {
public:
    static constexpr double dragThreshold = 3;
    static constexpr double hoverStep = 0.5;

    static void mouseDown(OverlayControls& surface, QPointF view, bool doubleClick);
    static void mouseDragged(OverlayControls& surface, QPointF global);
    static void mouseUp(OverlayControls& surface);
    static void rightMouseDown(OverlayControls& surface);
    // False for a key the overlay does not take.
    static bool keyDown(OverlayControls& surface, int qtKey);
    // The code a key is logged with: the physical key's number on the ANSI layout
    // (Return 36, keypad Enter 76, Escape 53, …); other keys their Qt number.
    static int loggedCode(int qtKey);

    static void choose(OverlayControls& surface, const PickableWindow& window);
    static void selectScreen(OverlayControls& surface);

    static void tick(OverlayControls& surface);
    // The colour picker's aim follows the pointer to a view point: the whole surface is
    // redrawn, the loupe being drawn anywhere around it.
    static void moveAim(OverlayControls& surface, QPointF view);
    static void refreshHover(OverlayControls& surface);
    static void setHovered(OverlayControls& surface, const std::optional<PickableWindow>& window);

    static void takeColour(OverlayControls& surface, QPointF view);
    // The backdrop's pixel point under a view point (y-up from the picture's bottom).
    static QPointF picturePoint(const OverlayModel& surface, QPointF view);
};

} // namespace quillane
