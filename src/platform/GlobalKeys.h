#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <memory>

class QSocketNotifier;

namespace quillane {

// System-wide keyboard shortcuts: passive key grabs on the root window, on a connection to
// $DISPLAY of their own, so that no other part of the program sees their X errors or events.
//
// A shortcut is written as two integers, which is also how the settings store them:
// - the key: an X keysym, the one on the key's first level (XK_c = 0x63 for C, XK_space =
//   0x20, XK_Escape = 0xff1b, XK_Return = 0xff0d, XK_KP_Enter = 0xff8d);
// - the modifiers: a bit set of `Modifier` values (Ctrl+Alt = 0x1800).
// Every shortcut is grabbed with and without NumLock and CapsLock, so those locks never get
// in its way. A held key fires once: the grabbing connection asks for detectable auto-repeat.
// When the keyboard map changes, every shortcut is grabbed again on the keys that now carry
// its keysym.
class GlobalKeys : public QObject {
    Q_OBJECT
public:
    enum Modifier : int {
        super = 0x100,
        shift = 0x200,
        alt = 0x800,
        control = 0x1000,
    };
    static constexpr int allModifiers = super | shift | alt | control;

    // The outcome of grab(); 0 is success.
    enum Status : int {
        ok = 0,
        // Another client holds the combination (BadAccess), or this program grabbed it already.
        alreadyHeld = -9878,
        // No connection to an X display.
        notConnected = -1,
        // No key of the keyboard map carries the keysym.
        noSuchKey = -2,
        // A keysym or modifier set that cannot be grabbed (unknown modifier bits, 0 keysym).
        badValue = -3,
    };

    struct Grab {
        int status = notConnected;
        // Names the grab for release(); 0 when the status is not ok.
        quint64 token = 0;
    };

    static GlobalKeys& shared();

    // Opens its own connection to $DISPLAY; without one every grab answers notConnected.
    GlobalKeys();
    ~GlobalKeys() override;

    bool isConnected() const;

    // Grabs the shortcut for `id`; pressed(id) is emitted on every press of it.
    Grab grab(quint32 keysym, int modifiers, quint32 id);
    // Gives the shortcut back; an unknown token is ignored.
    void release(quint64 token);

    // How many times the shortcuts have been grabbed again after a keyboard map change.
    int regrabCount() const { return regrabCount_; }

signals:
    void pressed(quint32 id);

private:
    struct Display;
    struct Entry {
        quint32 keysym = 0;
        int modifiers = 0;
        quint32 id = 0;
        // The key and X modifier mask the grab is on; keycode 0 while not grabbed.
        quint8 keycode = 0;
        unsigned int xModifiers = 0;
    };

    void readEvents();
    void handleKeyPress(quint8 keycode, unsigned int state);
    bool isAutoRepeatRelease(quint8 keycode, unsigned long time);
    void regrabAll();
    int grabOnServer(Entry& entry);
    void ungrabOnServer(const Entry& entry);
    unsigned int xModifiersOf(int modifiers) const;
    void readModifierMap();

    std::unique_ptr<Display> display_;
    QSocketNotifier* notifier_ = nullptr;
    QHash<quint64, Entry> entries_;
    quint64 nextToken_ = 1;
    QSet<quint8> keysDown_;
    int regrabCount_ = 0;
};

} // namespace quillane
