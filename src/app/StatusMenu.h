#pragma once

#include "core/Door.h"
#include "core/Line.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>

namespace quillane {

// The tray icon's menu, built afresh from the current settings every time it opens. Its
// switches write the same keys the settings window shows, so both always agree.
class StatusMenu : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(Line::Deck)> showDeck;
        std::function<void()> capture;
        std::function<bool()> propped;
        std::function<void(bool)> prop;
        std::function<void()> newNote;
        std::function<void(bool)> setClipboard;
        std::function<void(bool)> setScreenshotInbox;
        // Switches the screenshot inbox off when the desktop no longer saves into it.
        std::function<void()> settleInbox;
        std::function<void()> openPinned;
        std::function<void()> refresh;
        std::function<void()> openSettings;
        std::function<void()> quit;
    };

    static inline const QString whatTheClipboardShows = QStringLiteral("What the clipboard shows");

    StatusMenu(Line& line, Actions actions, QObject* parent = nullptr);

    // Empties the menu and fills it from the current state.
    void rebuild(QMenu& menu);
    // Brings the filter submenu's check marks up to date in place.
    void updateFilterItems();
    QMenu* filterMenu() const { return filterMenu_; }

    // The door's shortcut as the menu shows it; empty for a door the user cleared.
    static QKeySequence shortcut(const Door& door);
    // Some live picture or file card of the clipboard deck has lost one of its files.
    static bool missesAFile(const Line& line);

private:
    void addSaveTrouble(QMenu& menu);
    void addDecksAndCapture(QMenu& menu);
    void addSwitches(QMenu& menu);
    void addFilterMenu(QMenu& menu);
    void addRevealMenu(QMenu& menu);
    void chooseFilter(Line::Filter filter);
    static QAction* addItem(QMenu& menu, const QString& english, std::function<void()> handler,
                            const QString& tooltipEnglish = {});
    static QAction* addSwitch(QMenu& menu, const QString& english, bool on, std::function<void()> handler,
                              const QString& tooltipEnglish = {});

    Line& line_;
    Actions actions_;
    QPointer<QMenu> filterMenu_;
};

} // namespace quillane
