/*
 * Finds a key's keysym through Qt's own X connection, and names a keysym from Xlib's table, which
 * needs no display.
 */
#include "platform/KeyLevels.h"

#include <QGuiApplication>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace quillane {

std::optional<quint32> KeyLevels::firstLevelKeysym(quint32 keycode) {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // X keycodes fit one byte; without the bound the cast below would wrap, turning 294 into 38.
    if (!x11 || !x11->display() || keycode > 255)
        return std::nullopt;
    const KeySym keysym = XkbKeycodeToKeysym(x11->display(), KeyCode(keycode), 0, 0);
    if (keysym == NoSymbol)
        return std::nullopt;
    return quint32(keysym);
}

QString KeyLevels::displayName(quint32 keysym) {
    // Keysyms in these two ranges equal their Latin-1 character codes: 0x6b is "k" and gives "K".
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        return QString(QChar(char16_t(keysym))).toUpper();
    const char* name = XKeysymToString(KeySym(keysym));
    return name ? QString::fromLatin1(name) : QString();
}

} // namespace quillane
