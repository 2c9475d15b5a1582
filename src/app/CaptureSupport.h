#pragma once

namespace quillane {

class AppDelegate;

// Fills the screen capture's hooks with the application's services: hanging pictures and
// texts, the editor, system-wide keys and the windows kept out of grabs.
class CaptureSupport {
public:
    static void install(AppDelegate& app);
    // Starts a capture of the screen under the pointer.
    static void begin();
};

} // namespace quillane
