#pragma once

#include "core/Door.h"
#include "app/HotKey.h"
#include "core/Line.h"

#include <functional>
#include <memory>

namespace quillane {

// The live shortcuts of the three doors. Made once by the application; registerHotkeys()
// grabs them at launch and again whenever the user changes a shortcut.
class DoorKeys {
public:
    struct Actions {
        // Opens the line pinned on the deck, or puts it away when that deck shows already.
        std::function<void(Line::Deck)> showDeck;
        // Starts a screen capture.
        std::function<void()> beginCapture;
        // Runs after every registration: brings the Space preview key up to date.
        std::function<void()> updatePanelKeys;
    };

    explicit DoorKeys(Actions actions);

    // Gives back the three keys, then grabs each door that has a shortcut again and logs
    // the outcome of each.
    void registerHotkeys();
    // Gives back the three keys until the next registerHotkeys() (while a shortcut is
    // recorded, so that its keys reach the settings window).
    void releaseHotkeys();
    // Points the settings window's shortcut hooks at these keys for as long as `owner` lives.
    void serveSettings(QObject* owner);
    // The outcome of the door's last grab (GlobalKeys::Status); ok for a door not grabbed.
    int registrationStatus(const Door& door) const;

    const HotKey* clipboardKey() const { return clipboardKey_.get(); }
    const HotKey* notesKey() const { return notesKey_.get(); }
    const HotKey* captureKey() const { return captureKey_.get(); }

    // "Hotkey <name>: code=… mods=… install=… register=…", with the refusal said when
    // another client holds the combination.
    static QString registrationLine(const QString& name, const HotKey& key);

private:
    std::unique_ptr<HotKey> makeKey(const Door& door, quint32 id, std::function<void()> action);
    std::function<void()> deckAction(const Door& door, Line::Deck deck) const;
    std::function<void()> captureAction() const;

    Actions actions_;
    std::unique_ptr<HotKey> clipboardKey_;
    std::unique_ptr<HotKey> notesKey_;
    std::unique_ptr<HotKey> captureKey_;
};

} // namespace quillane
