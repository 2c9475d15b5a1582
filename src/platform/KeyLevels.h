#pragma once

#include <QString>
#include <optional>

namespace quillane {

// What a key of the keyboard carries, read from this program's own X connection: the keysym
// on a key's first level (the unshifted one, the form shortcuts are stored in) and a name to
// show for a keysym.
class KeyLevels {
public:
    // None without an X display or for a key that carries nothing.
    static std::optional<quint32> firstLevelKeysym(quint32 keycode);
    // The character of a Latin-1 keysym upper-cased ("K" for k, "1" for 1), else the keysym's
    // X name ("F5", "Left"); empty for an unknown keysym.
    static QString displayName(quint32 keysym);
};

} // namespace quillane
