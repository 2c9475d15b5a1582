/*
 * Sends one fake motion event through XTest over a connection of its own, synced before it is
 * closed.
 */
#include "support/PointerMotion.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace quillane::test {

bool movePointer(int x, int y) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

} // namespace quillane::test
