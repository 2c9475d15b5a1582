#pragma once

namespace quillane {

// Whether a compositing manager runs on the X screen. Without one, see-through parts of a
// window show black, so the line paints what lay beneath it instead.
class Compositor {
public:
    // One X round trip; call it when a window is about to show, not on a timer.
    static bool isRunning();
};

} // namespace quillane
