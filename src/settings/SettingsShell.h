#pragma once

#include <QString>
#include <functional>

namespace quillane {

class Door;

// What the settings window asks of the application shell, which sits above it. The shell
// fills the hooks: those that need no running application before any harness runs, the
// others once it has launched. An empty hook is a shell that is not there (the settings
// renderer): the page then stores what it owns and does nothing more.
class SettingsShell {
public:
    static SettingsShell& shared();

    // Peeking at new cards, stored inverted under "quietHang".
    std::function<bool()> peeksAtNew;
    std::function<void(bool)> setPeeksAtNew;
    // The login item: its real state, and the switch that shows its own alert on failure.
    std::function<bool()> isLoginEnabled;
    std::function<void()> toggleLaunchAtLogin;
    // Keeping the program's windows out of its own screen grabs.
    std::function<bool()> isHiddenFromCapture;
    std::function<void(bool)> setHiddenFromCapture;

    // Only while the application runs:
    std::function<void(bool)> setScreenshotInbox;
    // Gives back every system-wide shortcut of the program, so that a key press reaches the
    // focused window while a shortcut is being recorded; registerHotkeys() grabs them again.
    std::function<void()> releaseHotkeys;
    std::function<void()> registerHotkeys;
    // The outcome of the last grab of a door (GlobalKeys::Status; 0 is held by us).
    std::function<int(const Door&)> registrationStatus;
};

} // namespace quillane
