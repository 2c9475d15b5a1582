#pragma once

#include <QString>

namespace quillane {

// Starting with the desktop session: the XDG autostart entry "quillane.desktop" in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart when the variable is unset or relative).
class LoginItem {
public:
    static QString path();
    // The entry is there and the desktop is allowed to start it (not hidden, not switched off).
    static bool isEnabled();
    // Writes the entry for this executable, or removes it. False when that failed; the
    // state is then as it was.
    static bool setEnabled(bool on);
    static bool toggle() { return setEnabled(!isEnabled()); }

    // The entry's text for the executable; empty when the path cannot be put in an Exec line.
    static QString entry(const QString& executable);
    // The executable as one argument of an Exec line, quoted and escaped as desktop entries
    // ask; empty for a path that no Exec line can carry (a line break).
    static QString execArgument(const QString& executable);
};

} // namespace quillane
