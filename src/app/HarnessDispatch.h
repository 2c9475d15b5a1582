#pragma once

#include <QString>
#include <optional>

namespace quillane {

// The developer harnesses that run instead of the application when a QUILLANE_* variable (or
// a request file in /tmp) asks for one, looked at in a fixed order. The first trigger present
// decides: its harness runs and the process ends with status 0, without the application ever
// starting. A harness this build does not carry says so and ends the process the same way,
// so a script waiting for it never hangs. Variables that trigger nothing are ignored.
class HarnessDispatch {
public:
    // The trigger (a variable's name or a request file's path) of the first row present;
    // none when the application is to start. Looks only: no request file is consumed.
    static std::optional<QString> firstPresentTrigger();

    // Before the application object exists: when a harness is asked for and no X server
    // answers, Qt is pointed at its offscreen platform so that the harness can still draw.
    static void useOffscreenWithoutDisplay();

    // Needs the application object. Runs the first row present and ends the process with
    // status 0; returns only when no row is present.
    static void run();
};

} // namespace quillane
