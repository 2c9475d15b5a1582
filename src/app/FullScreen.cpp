/*
 * Matches the active full-screen window to a screen by its centre point alone, so a frame reaching
 * slightly past an edge still counts; no window or screen gives false.
 */
#include "app/FullScreen.h"

#include "platform/WindowStates.h"

#include <QScreen>

namespace quillane {

bool FullScreen::covers(const std::optional<QRect>& fullScreenWindow, const QRect& screenFrame) {
    return fullScreenWindow && screenFrame.contains(fullScreenWindow->center());
}

bool FullScreen::isActive(const QRect& screenFrame) {
    return covers(WindowStates::activeFullScreenFrame(), screenFrame);
}

bool FullScreen::isActive(const QScreen* screen) {
    return screen && isActive(screen->geometry());
}

} // namespace quillane
