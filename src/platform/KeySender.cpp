/*
 * Sends fixed key chords as XTEST events over an X connection of its own. The constructor opens
 * the display and asks for the extension; each chord then checks both, catches up with keyboard
 * map changes, looks up its two keycodes and queues four events that a single flush sends.
 */
#include "platform/KeySender.h"

#include <QtGlobal>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace quillane {

struct KeySender::Display {
    ::Display* handle = nullptr;
    bool hasXTest = false;
};

KeySender& KeySender::shared() {
    static KeySender sender;
    return sender;
}

KeySender::KeySender() : display_(std::make_unique<Display>()) {
    // Returning early leaves the handle null, which isTrusted() and the destructor both test.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    display_->handle = XOpenDisplay(nullptr);
    if (!display_->handle)
        return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    display_->hasXTest =
        XTestQueryExtension(display_->handle, &eventBase, &errorBase, &major, &minor) == True;
}

KeySender::~KeySender() {
    if (display_->handle)
        XCloseDisplay(display_->handle);
}

// Xlib answers key lookups from its copy of the keyboard map, which goes stale when the
// layout changes unless the MappingNotify events that announce it are handled.
void KeySender::followKeyboardChanges() {
    ::Display* handle = display_->handle;
    // XPending() counts what has already arrived without blocking, so XNextEvent() never waits
    // here.
    while (XPending(handle) > 0) {
        XEvent event;
        XNextEvent(handle, &event);
        if (event.type == MappingNotify)
            XRefreshKeyboardMapping(&event.xmapping);
    }
}

bool KeySender::isTrusted() const { return display_->handle && display_->hasXTest; }

bool KeySender::sendPaste() { return sendChord(XK_Control_L, XK_v); }

bool KeySender::sendTerminalPaste() { return sendChord(XK_Shift_L, XK_Insert); }

bool KeySender::sendChord(unsigned long modifier, unsigned long key) {
    if (!isTrusted())
        return false;
    ::Display* handle = display_->handle;
    followKeyboardChanges();
    // Keyboard maps differ; the keys are looked up, never assumed.
    const KeyCode held = XKeysymToKeycode(handle, modifier);
    const KeyCode typed = XKeysymToKeycode(handle, key);
    // Xlib answers 0 when no key carries the keysym. Leaving before the first event means no
    // modifier stays pressed.
    if (held == 0 || typed == 0)
        return false;
    // The modifier goes down first and comes up last, so it is held for the whole stroke of the
    // key.
    XTestFakeKeyEvent(handle, held, True, CurrentTime);
    XTestFakeKeyEvent(handle, typed, True, CurrentTime);
    XTestFakeKeyEvent(handle, typed, False, CurrentTime);
    XTestFakeKeyEvent(handle, held, False, CurrentTime);
    // Until this flush the events may sit in Xlib's output buffer. True means they were handed
    // over, not that a window acted on them.
    XFlush(handle);
    return true;
}

} // namespace quillane
