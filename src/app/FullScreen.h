#pragma once

#include <QRect>
#include <optional>

class QScreen;

namespace quillane {

// Whether a full-screen window is in front on a screen: the active window is in the
// full-screen state and its middle lies on that screen.
class FullScreen {
public:
    static bool isActive(const QScreen* screen);
    // The same test for a screen with this frame (global coordinates).
    static bool isActive(const QRect& screenFrame);
    // The rule itself: the active window's frame when it is full screen, and the screen's.
    static bool covers(const std::optional<QRect>& fullScreenWindow, const QRect& screenFrame);
};

} // namespace quillane
