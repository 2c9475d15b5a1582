#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

namespace quillane {

// What the window manager says about other programs' windows, read from their EWMH
// properties on Qt's own X connection. Every call asks the X server afresh; without an X
// display every answer is none or false. Main thread only.
class WindowStates {
public:
    // The window named in _NET_ACTIVE_WINDOW; none when no window is active.
    static std::optional<quint32> activeWindow();
    // The active window's frame on the screen (global coordinates) when its _NET_WM_STATE
    // holds _NET_WM_STATE_FULLSCREEN; none otherwise, also when the window is gone.
    static std::optional<QRect> activeFullScreenFrame();
    // Whether the topmost managed window at the point is a dock (_NET_WM_WINDOW_TYPE_DOCK,
    // a desktop panel) and the point is not on an icon embedded in it (_XEMBED_INFO).
    static bool isTopPanelAt(const QPoint& point);
};

} // namespace quillane
