#pragma once

#include <QMargins>
#include <optional>

class QWindow;

namespace quillane {

// What the window manager puts around one of our top-level windows (title bar and borders),
// as it states in the window's _NET_FRAME_EXTENTS. Main thread only.
class FrameExtents {
public:
    // The extents of the window. A window that has not been shown has none yet: the window
    // manager is asked for the ones it would give (_NET_REQUEST_FRAME_EXTENTS) and its answer
    // is awaited for at most `waitMs`. None without X11, or from a window manager that does
    // not say.
    static std::optional<QMargins> of(QWindow* window, int waitMs = 500);
};

} // namespace quillane
