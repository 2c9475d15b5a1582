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
    while (XPending(handle) > 0) {
        XEvent event;
        XNextEvent(handle, &event);
        if (event.type == MappingNotify)
            XRefreshKeyboardMapping(&event.xmapping);
    }
}

bool KeySender::isTrusted() const { return display_->handle && display_->hasXTest; }

bool KeySender::sendPaste() {
    if (!isTrusted())
        return false;
    ::Display* handle = display_->handle;
    followKeyboardChanges();
    // Keyboard maps differ; the keys are looked up, never assumed.
    const KeyCode control = XKeysymToKeycode(handle, XK_Control_L);
    const KeyCode v = XKeysymToKeycode(handle, XK_v);
    if (control == 0 || v == 0)
        return false;
    XTestFakeKeyEvent(handle, control, True, CurrentTime);
    XTestFakeKeyEvent(handle, v, True, CurrentTime);
    XTestFakeKeyEvent(handle, v, False, CurrentTime);
    XTestFakeKeyEvent(handle, control, False, CurrentTime);
    XFlush(handle);
    return true;
}

} // namespace quillane
