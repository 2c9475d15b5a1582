#pragma once

typedef struct _XDisplay Display;

namespace quillane {

// Xlib reports X errors to one process-wide handler, and its default one ends the process.
// While a trap is set, the errors of its display are recorded instead; those of any other
// display go on to the handler that was there before. Main thread only; traps do not nest.
class XErrorTrap {
public:
    explicit XErrorTrap(::Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits until the server has answered every request made so far and lifts the trap; the
    // first error code seen (Success when none). Later calls give the same answer.
    int finish();

private:
    ::Display* display_;
    bool open_ = true;
    int result_ = 0;
};

} // namespace quillane
