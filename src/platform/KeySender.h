#pragma once

#include <memory>

namespace quillane {

// Synthetic key strokes through the X server's XTEST extension; they reach whichever
// window has the keyboard focus, exactly like typed keys.
class KeySender {
public:
    static KeySender& shared();

    // Opens its own connection to $DISPLAY.
    KeySender();
    ~KeySender();

    // Whether key strokes can be sent at all: a display is there and it has XTEST.
    bool isTrusted() const;

    // Ctrl+V. False when it could not be sent (not trusted, or no key on the keyboard
    // map produces "v").
    bool sendPaste();
    // Shift+Insert, which terminals read as a paste of the PRIMARY selection.
    bool sendTerminalPaste();

private:
    struct Display;
    void followKeyboardChanges();
    // Presses the modifier, types the key and lets go, each looked up on the keyboard map.
    bool sendChord(unsigned long modifier, unsigned long key);

    std::unique_ptr<Display> display_;
};

} // namespace quillane
