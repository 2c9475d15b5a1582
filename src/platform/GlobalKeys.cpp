/*
 * Holds keyboard shortcuts on an X connection of its own by grabbing keys on the root window, and
 * emits `pressed` with the caller's id. A grab is recorded in `entries_` under its token once the
 * server has accepted it, and release undoes both. The socket notifier drives readEvents, which
 * uses `keysDown_` to report a held key once. When the keyboard map changes, every entry is
 * grabbed again under its old token, so callers need not register anew.
 */
#include "platform/GlobalKeys.h"

#include "platform/XErrorTrap.h"

#include <QSocketNotifier>
#include <array>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace quillane {

// Named like Xlib's own type, which is therefore written ::Display here. The masks are the usual
// assignments, in force until readModifierMap finds better ones.
struct GlobalKeys::Display {
    ::Display* handle = nullptr;
    Window root = 0;
    unsigned int altMask = Mod1Mask;
    unsigned int superMask = Mod4Mask;
    unsigned int numLockMask = Mod2Mask;

    // A grab matches the exact modifier state, so a shortcut grabbed once would fail while
    // CapsLock or NumLock is on. With the default masks the variants are 0, 2, 16 and 18.
    std::array<unsigned int, 4> lockVariants() const {
        return {0u, unsigned(LockMask), numLockMask, unsigned(LockMask) | numLockMask};
    }
};

GlobalKeys& GlobalKeys::shared() {
    static GlobalKeys keys;
    return keys;
}

GlobalKeys::GlobalKeys() : display_(std::make_unique<Display>()) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    display_->handle = XOpenDisplay(nullptr);
    if (!display_->handle)
        return;
    display_->root = DefaultRootWindow(display_->handle);
    // Without this a held key comes as release-press pairs, each pair looking like a new press.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display_->handle, True, &supported);
    readModifierMap();
    notifier_ = new QSocketNotifier(ConnectionNumber(display_->handle), QSocketNotifier::Read,
                                    this);
    connect(notifier_, &QSocketNotifier::activated, this, &GlobalKeys::readEvents);
}

GlobalKeys::~GlobalKeys() {
    // Goes before the connection closes, since it watches that connection's socket.
    delete notifier_;
    if (display_->handle)
        XCloseDisplay(display_->handle);
}

bool GlobalKeys::isConnected() const { return display_->handle != nullptr; }

GlobalKeys::Grab GlobalKeys::grab(quint32 keysym, int modifiers, quint32 id) {
    if (!isConnected())
        return {notConnected, 0};
    if (keysym == 0 || (modifiers & ~allModifiers) != 0)
        return {badValue, 0};
    Entry entry{keysym, modifiers, id};
    // Fills in the entry's keycode and X modifiers, so the entry is stored after this call.
    const int status = grabOnServer(entry);
    if (status != ok)
        return {status, 0};
    const quint64 token = nextToken_++;
    entries_.insert(token, entry);
    return {ok, token};
}

void GlobalKeys::release(quint64 token) {
    const auto found = entries_.find(token);
    if (found == entries_.end())
        return;
    ungrabOnServer(*found);
    // The key's release may not reach us once it is ungrabbed; left in the set, it would swallow
    // the first press after a new grab.
    keysDown_.remove(found->keycode);
    entries_.erase(found);
    XFlush(display_->handle);
}

int GlobalKeys::grabOnServer(Entry& entry) {
    ::Display* handle = display_->handle;
    const KeyCode keycode = XKeysymToKeycode(handle, KeySym(entry.keysym));
    if (keycode == 0)
        return noSuchKey;
    const unsigned int xModifiers = xModifiersOf(entry.modifiers);
    // The server lets one client grab the same combination twice without an error, so duplicates
    // among our own entries are found here. Keycodes are compared because two keysyms, such as a
    // and A, can sit on one key.
    for (const Entry& held : std::as_const(entries_))
        if (held.keycode == keycode && held.xModifiers == xModifiers)
            return alreadyHeld;

    // XGrabKey reports failure through a later error event, so the errors of all four grabs are
    // gathered before the result is judged.
    XErrorTrap trap(handle);
    for (unsigned int lock : display_->lockVariants())
        XGrabKey(handle, keycode, xModifiers | lock, display_->root, False, GrabModeAsync,
                 GrabModeAsync);
    const int error = trap.finish();
    // Grabbing waited for the server; events it brought in wait in Xlib's queue, which the
    // socket will not announce again.
    if (XQLength(handle) > 0)
        QMetaObject::invokeMethod(this, &GlobalKeys::readEvents, Qt::QueuedConnection);
    if (error != Success) {
        // Some lock variants may have been ours; give them back so nothing half-grabbed stays.
        entry.keycode = keycode;
        entry.xModifiers = xModifiers;
        ungrabOnServer(entry);
        // Keycode 0 marks an entry that holds nothing: ungrabOnServer skips it and no press
        // matches it.
        entry.keycode = 0;
        return error == BadAccess ? alreadyHeld : badValue;
    }
    entry.keycode = keycode;
    entry.xModifiers = xModifiers;
    return ok;
}

void GlobalKeys::ungrabOnServer(const Entry& entry) {
    if (entry.keycode == 0)
        return;
    for (unsigned int lock : display_->lockVariants())
        XUngrabKey(display_->handle, entry.keycode, entry.xModifiers | lock, display_->root);
}

unsigned int GlobalKeys::xModifiersOf(int modifiers) const {
    unsigned int mask = 0;
    if (modifiers & control)
        mask |= ControlMask;
    if (modifiers & shift)
        mask |= ShiftMask;
    if (modifiers & alt)
        mask |= display_->altMask;
    if (modifiers & super)
        mask |= display_->superMask;
    return mask;
}

// Which of Mod1..Mod5 carry Alt, Super and NumLock differs between keyboard maps.
void GlobalKeys::readModifierMap() {
    ::Display* handle = display_->handle;
    XModifierKeymap* map = XGetModifierMapping(handle);
    if (!map)
        return;
    unsigned int alt = 0, superKey = 0, numLock = 0;
    for (int modifier = Mod1MapIndex; modifier <= Mod5MapIndex; ++modifier) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            // The table is flat, with max_keypermod slots for each modifier: at 4 slots, Mod1
            // (index 3) uses 12 to 15. Unused slots are 0.
            const KeyCode keycode = map->modifiermap[modifier * map->max_keypermod + i];
            if (keycode == 0)
                continue;
            const KeySym keysym = XkbKeycodeToKeysym(handle, keycode, 0, 0);
            // Mod4 has index 6, and 1 << 6 is 64, which is Mod4Mask.
            const unsigned int bit = 1u << modifier;
            if (!alt && (keysym == XK_Alt_L || keysym == XK_Alt_R))
                alt = bit;
            if (!superKey && (keysym == XK_Super_L || keysym == XK_Super_R))
                superKey = bit;
            if (!numLock && keysym == XK_Num_Lock)
                numLock = bit;
        }
    }
    XFreeModifiermap(map);
    display_->altMask = alt ? alt : Mod1Mask;
    display_->superMask = superKey ? superKey : Mod4Mask;
    display_->numLockMask = numLock ? numLock : Mod2Mask;
}

void GlobalKeys::readEvents() {
    ::Display* handle = display_->handle;
    bool mappingChanged = false;
    // Must empty Xlib's queue, since the notifier does not fire for events already read from the
    // socket. A queued call that finds nothing pending does no harm.
    while (XPending(handle) > 0) {
        XEvent event;
        XNextEvent(handle, &event);
        switch (event.type) {
        case KeyPress:
            handleKeyPress(quint8(event.xkey.keycode), event.xkey.state);
            break;
        case KeyRelease:
            if (!isAutoRepeatRelease(quint8(event.xkey.keycode), event.xkey.time))
                keysDown_.remove(quint8(event.xkey.keycode));
            break;
        case MappingNotify:
            // Xlib caches the keyboard map, and the keysym lookups in regrabAll would use the old
            // one without this.
            XRefreshKeyboardMapping(&event.xmapping);
            mappingChanged = mappingChanged || event.xmapping.request != MappingPointer;
            break;
        default:
            break;
        }
    }
    // Done once after the loop, however many mapping events the batch held.
    if (mappingChanged)
        regrabAll();
}

void GlobalKeys::handleKeyPress(quint8 keycode, unsigned int state) {
    // With detectable auto-repeat a held key sends presses without releases in between.
    if (keysDown_.contains(keycode))
        return;
    keysDown_.insert(keycode);
    // The locks are taken out so that Control with NumLock, 4 + 16 = 20, compares as 4 and matches
    // an entry for Control alone.
    const unsigned int held = state & ~(unsigned(LockMask) | display_->numLockMask);
    for (const Entry& entry : std::as_const(entries_)) {
        if (entry.keycode == keycode && entry.xModifiers == held) {
            emit pressed(entry.id);
            return;
        }
    }
}

// For a server without detectable auto-repeat: a repeat is a release followed at once by a
// press of the same key with the same time.
bool GlobalKeys::isAutoRepeatRelease(quint8 keycode, unsigned long time) {
    ::Display* handle = display_->handle;
    // XPeekEvent would block on an empty queue. This check also takes in what the socket already
    // holds.
    if (XEventsQueued(handle, QueuedAfterReading) == 0)
        return false;
    XEvent next;
    XPeekEvent(handle, &next);
    // The press stays queued; as the key is still in `keysDown_`, handleKeyPress then ignores it
    // as a repeat.
    return next.type == KeyPress && next.xkey.keycode == keycode && next.xkey.time == time;
}

void GlobalKeys::regrabAll() {
    for (Entry& entry : entries_) {
        // Ungrabbing comes before the map is read again, because it needs the old keycodes and the
        // old NumLock mask. All keycodes are zeroed before the first new grab, or an entry could
        // be refused for clashing with another's outdated keycode.
        ungrabOnServer(entry);
        entry.keycode = 0;
    }
    // These are keycodes of the old map.
    keysDown_.clear();
    readModifierMap();
    // An entry whose keysym has no key in the new map keeps its token with keycode 0 and is tried
    // again at the next change.
    for (Entry& entry : entries_)
        grabOnServer(entry);
    XFlush(display_->handle);
    ++regrabCount_;
}

} // namespace quillane
