/*
 * Turns the shortcuts of three doors into live hotkeys and tells the settings window how each grab
 * went. registerHotkeys() drops the old keys, builds new ones through makeKey() and then runs the
 * panel-key callback. The three key pointers are the shared state: a null one means that the door
 * holds no grab, and resetting one gives its combination back.
 */
#include "app/DoorKeys.h"

#include "core/CallIfSet.h"
#include "core/QuillaneLog.h"
#include "platform/GlobalKeys.h"
#include "settings/SettingsShell.h"

#include <QPointer>

namespace quillane {

DoorKeys::DoorKeys(Actions actions) : actions_(std::move(actions)) {}

void DoorKeys::releaseHotkeys() {
    clipboardKey_.reset();
    notesKey_.reset();
    captureKey_.reset();
}

// The hooks capture this object directly and check only the owner, so the owner must not outlive
// this object.
void DoorKeys::serveSettings(QObject* owner) {
    SettingsShell& shell = SettingsShell::shared();
    const QPointer<QObject> alive(owner);
    shell.releaseHotkeys = [this, alive] {
        if (alive)
            releaseHotkeys();
    };
    shell.registerHotkeys = [this, alive] {
        if (alive)
            registerHotkeys();
    };
    shell.registrationStatus = [this, alive](const Door& door) {
        return alive ? registrationStatus(door) : int(GlobalKeys::ok);
    };
}

// A null key reports ok, which covers a door without a shortcut, one refused for lacking a
// modifier, and all three after releaseHotkeys().
int DoorKeys::registrationStatus(const Door& door) const {
    const HotKey* key = door == Door::clipboard ? clipboardKey_.get()
                        : door == Door::notes   ? notesKey_.get()
                        : door == Door::capture ? captureKey_.get()
                                                : nullptr;
    return key ? key->registerStatus() : int(GlobalKeys::ok);
}

void DoorKeys::registerHotkeys() {
    // A combination stays held by its old key until that key is gone.
    releaseHotkeys();
    clipboardKey_ = makeKey(Door::clipboard, HotKey::clipboardID,
                            deckAction(Door::clipboard, Line::Deck::clipboard));
    notesKey_ = makeKey(Door::notes, HotKey::notesID, deckAction(Door::notes, Line::Deck::notes));
    captureKey_ = makeKey(Door::capture, HotKey::captureID, captureAction());
    callIfSet(actions_.updatePanelKeys);
}

std::unique_ptr<HotKey> DoorKeys::makeKey(const Door& door, quint32 id,
                                          std::function<void()> action) {
    const qint64 code = door.keyCode();
    // A negative code stands for no shortcut and leaves no log line.
    if (code < 0)
        return nullptr;
    const qint64 modifiers = door.carbonModifiers();
    // Without a modifier the grab would take a plain key away from every other program. Bits
    // outside the mask don't count as modifiers.
    if ((modifiers & GlobalKeys::allModifiers) == 0) {
        QuillaneLog::write(QStringLiteral("Hotkey %1: code=%2 mods=%3 (refused: no modifier)")
                               .arg(door.rawValue())
                               .arg(code)
                               .arg(modifiers));
        return nullptr;
    }
    // The key is kept even when its registration was refused, so that registrationStatus() can
    // still report the refusal.
    auto key = std::make_unique<HotKey>(code, modifiers, id, std::move(action));
    QuillaneLog::write(registrationLine(door.rawValue(), *key));
    return key;
}

QString DoorKeys::registrationLine(const QString& name, const HotKey& key) {
    QString line = QStringLiteral("Hotkey %1: code=%2 mods=%3 install=%4 register=%5")
                       .arg(name)
                       .arg(key.keyCode())
                       .arg(key.modifiers())
                       .arg(key.installStatus())
                       .arg(key.registerStatus());
    if (key.registerStatus() == GlobalKeys::alreadyHeld)
        line += QStringLiteral(" (refused: already held by something else)");
    return line;
}

std::function<void()> DoorKeys::deckAction(const Door& door, Line::Deck deck) const {
    // The name and the callback are copied into the action, so it needs neither the door nor this
    // object when the key fires.
    return [name = door.rawValue(), deck, showDeck = actions_.showDeck] {
        QuillaneLog::write(QStringLiteral("Hotkey fired: ") + name);
        callIfSet(showDeck, deck);
    };
}

std::function<void()> DoorKeys::captureAction() const {
    return [beginCapture = actions_.beginCapture] {
        QuillaneLog::write(QStringLiteral("Hotkey fired: capture"));
        callIfSet(beginCapture);
    };
}

} // namespace quillane
