#pragma once

#include <Qt>
#include <QString>
#include <array>
#include <optional>

namespace quillane {

// One of the shortcuts the user can choose: the clipboard deck, the notes deck, a capture;
// and the keys of a new note and of the line's lock, which are never grabbed system-wide
// but count when a recorded shortcut is checked against the others.
// Each keeps three settings under keys made from its raw value:
// - "hotkey.<door>.code": the key as an X keysym (GlobalKeys.h); negative: no shortcut;
// - "hotkey.<door>.mods": the modifiers as a GlobalKeys::Modifier bit set
//   (Ctrl 0x1000, Alt 0x800, Shift 0x200, Super 0x100);
// - "hotkey.<door>.char": the character shown for the key.
// A missing value, or one that is no number, reads as the door's default: Ctrl+Alt with
// C, N and S; N and D without modifiers for the note and the lock.
class Door {
public:
    static const Door clipboard;
    static const Door notes;
    static const Door capture;
    static const Door note;
    static const Door prop;
    // The three doors grabbed system-wide.
    static std::array<Door, 3> all() { return {clipboard, notes, capture}; }
    // Every slot, in order.
    static std::array<Door, 5> everySlot() { return {clipboard, notes, capture, note, prop}; }

    QString rawValue() const;
    QString codeKey() const;
    QString modsKey() const;
    QString charKey() const;

    qint64 keyCode() const;
    qint64 carbonModifiers() const;
    QString displayCharacter() const;
    // The shortcut as this desktop writes it: the modifiers always in the order Ctrl, Alt,
    // Shift, Super, then the character in upper case, joined by "+": "Ctrl+Alt+C".
    QString display() const;

    // The modifier bit set of the modifiers held in a key event.
    static qint64 carbonModifiers(Qt::KeyboardModifiers flags);

    // Stores a recorded shortcut, or clears the door with code -1, modifiers 0 and an empty
    // character. A shortcut without any modifier is refused (it would take the key from
    // every program): nothing is stored and the answer is false.
    bool set(qint64 code, qint64 modifiers, const QString& character) const;

    bool operator==(const Door&) const = default;

private:
    enum class Which { clipboard, notes, capture, note, prop };
    constexpr explicit Door(Which which) : which_(which) {}
    std::optional<qint64> storedInteger(const QString& key) const;

    Which which_;
};

} // namespace quillane
