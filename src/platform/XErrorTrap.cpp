/*
 * Swaps Xlib's process-wide error handler for one that records the first error of a single
 * display, then puts the old one back. Xlib passes its handler no user pointer, so the trap object
 * and the handler meet in one static state.
 */
#include "platform/XErrorTrap.h"

#include <X11/Xlib.h>

namespace quillane {

namespace {

using Handler = int (*)(::Display*, XErrorEvent*);

struct TrapState {
    ::Display* display = nullptr;
    int firstError = Success;
    Handler previous = nullptr;
};

TrapState& state() {
    static TrapState trapState;
    return trapState;
}

int record(::Display* display, XErrorEvent* error) {
    TrapState& trap = state();
    if (display != trap.display)
        return trap.previous ? trap.previous(display, error) : 0;
    if (trap.firstError == Success)
        trap.firstError = error->error_code;
    return 0;
}

} // namespace

XErrorTrap::XErrorTrap(::Display* display) : display_(display) {
    // Errors of requests made before the trap are not its business.
    XSync(display_, False);
    TrapState& trap = state();
    trap.display = display_;
    trap.firstError = Success;
    trap.previous = XSetErrorHandler(&record);
}

XErrorTrap::~XErrorTrap() { finish(); }

int XErrorTrap::finish() {
    if (!open_)
        return result_;
    // The sync runs while record is still installed, so errors of requests in flight land in the
    // trap.
    XSync(display_, False);
    TrapState& trap = state();
    XSetErrorHandler(trap.previous);
    result_ = trap.firstError;
    trap.display = nullptr;
    open_ = false;
    return result_;
}

} // namespace quillane
