#pragma once

#include <QList>
#include <QObject>
#include <array>
#include <bitset>
#include <memory>

class QSocketNotifier;

namespace quillane {

// Presses of mouse buttons and of a few chosen keys, and pointer motion, anywhere on the
// desktop, whichever
// client they go to: XInput2 raw events selected on the root window, on a connection to
// $DISPLAY of its own. Raw events say neither where the pointer is nor which window gets the
// event; the questions below ask the server when a caller needs to know.
class RawInput : public QObject {
    Q_OBJECT
public:
    static RawInput& shared();

    // Opens its own connection to $DISPLAY; without one, or without XInput 2.2, it reports
    // nothing.
    RawInput();
    ~RawInput() override;

    bool isConnected() const;

    // Whether pointerMoved() is reported; on from the start. A mouse can report a thousand
    // motions a second: whoever follows the pointer by looking at it stops hearing them
    // meanwhile.
    void watchMotion(bool on);

    // keyPressed() is emitted only for keys that carry one of these keysyms on their first
    // level; other key presses cost a table look-up. Replaces the earlier choice.
    void watchKeys(const QList<quint32>& keysyms);

    // The modifier keys held now, as a GlobalKeys::Modifier bit set.
    int heldModifiers() const;

    // Whether the pointer is over a window of this process (clicks and the wheel go there).
    bool pointerInOwnWindow() const;
    // Whether a window of this process has the keyboard focus (key presses go there).
    bool focusInOwnWindow() const;

signals:
    // X button numbers: 1 left, 2 middle, 3 right, 4 and 5 wheel up and down, 6 and 7 wheel
    // left and right, 8 back, 9 forward.
    void buttonPressed(int button);
    // A press of a watched key; `modifiers` as heldModifiers() at that moment.
    void keyPressed(quint32 keysym, int modifiers);
    // The pointer moved, anywhere: once for every batch of motion the server sent.
    void pointerMoved();

private:
    struct Display;

    void readEvents();
    // True for motion.
    bool handleRawEvent(int type, int detail);
    void readKeyboardMap();
    void readLater() const;
    bool windowUnderPointerIsOwn() const;
    bool focusWindowIsOwn() const;

    std::unique_ptr<Display> display_;
    bool watchingMotion_ = false;
    QSocketNotifier* notifier_ = nullptr;
    QList<quint32> watchedKeysyms_;
    std::bitset<256> watchedKeycodes_;
    std::bitset<256> keysDown_;
    // The GlobalKeys::Modifier bit each key stands for, 0 for keys that are no modifier.
    std::array<int, 256> modifierOfKey_{};
};

} // namespace quillane
