#pragma once

namespace quillane {

class AppDelegate;
class LinePanel;
class PointerTick;

// Fills the screen capture's hooks with the application's services: hanging pictures and
// texts, the editor, system-wide keys and the windows kept out of grabs.
class CaptureSupport {
public:
    static void install(AppDelegate& app);
    // Starts a capture of the screen under the pointer.
    static void begin();
    // The overlay and its long capture's Done bar stand above the line: the panel stays
    // beneath them, and no rest brings it down while the overlay is up.
    static void keepAboveTheLine(LinePanel& panel, PointerTick& tick);
};

} // namespace quillane
