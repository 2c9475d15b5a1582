#pragma once

namespace quillane {

// The X server the DISPLAY variable names.
class X11Display {
public:
    // Whether that server takes a connection (a test connection, closed at once). False when
    // DISPLAY is unset or empty, or nothing answers there.
    static bool isReachable();
};

} // namespace quillane
