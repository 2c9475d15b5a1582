/*
 * Fills a menu anew from the current state each time rebuild() is called, and holds the handlers
 * behind its entries. The add methods append in the order they are called, with addItem() and
 * addSwitch() doing the usual translating and connecting. Handlers reach the rest of the app
 * through the hooks in actions_, which may be empty, or change a setting or the line directly. The
 * filter submenu is also remembered in filterMenu_, so that its marks can be brought up to date
 * without a rebuild.
 */
#include "app/StatusMenu.h"

#include "app/AppDelegate.h"
#include "app/PointerTick.h"
#include "app/ShowHideStateMachine.h"
#include "app/TriggerBand.h"
#include "core/CallIfSet.h"
#include "app/SaveTroubleNotice.h"
#include "core/Localization.h"
#include "core/SaveTrouble.h"
#include "intake/ClipboardWatcher.h"
#include "intake/FormatCopy.h"
#include "intake/Inbox.h"
#include "lineui/Pager.h"
#include "platform/Defaults.h"
#include "platform/GlobalKeys.h"

#include <QFileInfo>
#include <QMenu>

namespace quillane {

namespace {

constexpr std::array<Line::Filter, 6> filterCases{Line::Filter::all,    Line::Filter::text,  Line::Filter::link,
                                                  Line::Filter::colour, Line::Filter::image, Line::Filter::file};

// A symbolic link whose target is gone counts as gone too.
bool fileIsGone(const QUrl& url) {
    return !QFileInfo::exists(url.toLocalFile());
}

} // namespace

StatusMenu::StatusMenu(Line& line, Actions actions, QObject* parent)
    : QObject(parent), line_(line), actions_(std::move(actions)) {}

// Gives the key to print beside a menu entry, or an empty sequence when the door has no usable
// key. The door keeps its modifiers as GlobalKeys bits, so each is mapped to Qt's flag: character
// V with control and alt gives Ctrl+Alt+V.
QKeySequence StatusMenu::shortcut(const Door& door) {
    const QString character = door.displayCharacter().toLower();
    if (character.isEmpty() || door.keyCode() < 0)
        return {};
    const qint64 mods = door.carbonModifiers();
    int modifiers = 0;
    if (mods & GlobalKeys::control)
        modifiers |= Qt::CTRL;
    if (mods & GlobalKeys::alt)
        modifiers |= Qt::ALT;
    if (mods & GlobalKeys::shift)
        modifiers |= Qt::SHIFT;
    if (mods & GlobalKeys::super)
        modifiers |= Qt::META;
    // Parsed as text so that Qt finds the key code: "v" gives Qt::Key_V, still without modifiers.
    const QKeySequence key(character);
    if (key.isEmpty())
        return {};
    return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modifiers), key[0].key()));
}

// One missing path among a card's files is enough. The disk is asked path by path until one is
// missing, at each rebuild.
bool StatusMenu::missesAFile(const Line& line) {
    for (const Tolped& card : line.items()) {
        // A falling card is passed over, so it cannot by itself enable the discard entry.
        if (card.falling)
            continue;
        if (const Payload::Image* image = card.payload.asImage(); image && fileIsGone(image->url))
            return true;
        if (const Payload::File* file = card.payload.asFile()) {
            for (const QUrl& url : file->urls)
                if (fileIsGone(url))
                    return true;
        }
    }
    return false;
}

// The English text is the lookup key, so callers pass it untranslated.
QAction* StatusMenu::addItem(QMenu& menu, const QString& english, std::function<void()> handler,
                             const QString& tooltipEnglish) {
    QAction* action = menu.addAction(Localization::string(english));
    if (!tooltipEnglish.isEmpty())
        action->setToolTip(Localization::string(tooltipEnglish));
    // The action is the context object, so the connection ends with it when the menu is cleared.
    QObject::connect(action, &QAction::triggered, action, [handler = std::move(handler)] {
        callIfSet(handler);
    });
    return action;
}

QAction* StatusMenu::addSwitch(QMenu& menu, const QString& english, bool on, std::function<void()> handler,
                               const QString& tooltipEnglish) {
    QAction* action = addItem(menu, english, std::move(handler), tooltipEnglish);
    action->setCheckable(true);
    // setChecked() emits toggled(), not triggered(), so setting the mark does not run the handler.
    action->setChecked(on);
    return action;
}

// StatusItem runs this on aboutToShow, so the marks are fresh at each opening. Settling the inbox
// comes first, because addSwitches() reads the setting that it may change.
void StatusMenu::rebuild(QMenu& menu) {
    // The desktop's screenshot folder may have been changed elsewhere: the menu shows the truth.
    callIfSet(actions_.settleInbox);
    menu.clear();
    menu.setToolTipsVisible(true);
    addSaveTrouble(menu);
    addDecksAndCapture(menu);
    menu.addSeparator();
    addSwitches(menu);
    addFilterMenu(menu);
    addRevealMenu(menu);
    menu.addSeparator();
    QAction* settings = addItem(menu, QStringLiteral("Settings…"), actions_.openSettings);
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QAction* quit = addItem(menu, QStringLiteral("Quit Quillane"), actions_.quit);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

// The separator comes only with the line, so without trouble the menu starts at its first entry.
void StatusMenu::addSaveTrouble(QMenu& menu) {
    const std::optional<QString>& why = SaveTrouble::shared().reason();
    if (!why)
        return;
    QAction* line = menu.addAction(SaveTroubleNotice::menuLine());
    line->setEnabled(false);
    line->setToolTip(*why);
    menu.addSeparator();
}

void StatusMenu::addDecksAndCapture(QMenu& menu) {
    addItem(menu, QStringLiteral("Open the clipboard"), [show = actions_.showDeck] {
        callIfSet(show, Line::Deck::clipboard);
    })->setShortcut(shortcut(Door::clipboard));
    addItem(menu, QStringLiteral("Open the notes"), [show = actions_.showDeck] {
        callIfSet(show, Line::Deck::notes);
    }, QStringLiteral("The notes hang on the same line as what you copy"))->setShortcut(shortcut(Door::notes));
    addItem(menu, QStringLiteral("Capture the screen"), actions_.capture,
            QStringLiteral("Takes a picture of a window, an area or the whole screen. It goes to the clipboard "
                           "and hangs on the line"))
        ->setShortcut(shortcut(Door::capture));

    const bool propped = actions_.propped && actions_.propped();
    const QString lockTitle = line_.deck() == Line::Deck::notes ? QStringLiteral("Lock the notes rope")
                                                                : QStringLiteral("Lock the clipboard rope");
    addSwitch(menu, lockTitle, propped, [prop = actions_.prop, isPropped = actions_.propped] {
        // Asks again at the click, so a lock changed while the menu was open is reversed as it
        // then stands.
        callIfSet(prop, !(isPropped && isPropped()));
    }, QStringLiteral("Locks the rope the line is showing — the clipboard's or the notes' — and keeps it on "
                      "screen. Choose again to let it go"));
    addItem(menu, QStringLiteral("New note"), actions_.newNote);
}

void StatusMenu::addSwitches(QMenu& menu) {
    const Defaults& defaults = Defaults::shared();
    const bool watching = ClipboardWatcher::isEnabled();
    // The handler carries the state shown: with the mark on, a click asks for off.
    addSwitch(menu, QStringLiteral("Monitor the clipboard"), watching, [set = actions_.setClipboard, watching] {
        callIfSet(set, !watching);
    }, QStringLiteral("Anything you copy hangs on the line"));

    const bool inbox = defaults.boolValue(QString::fromLatin1(Inbox::enabledKey), false);
    addSwitch(menu, QStringLiteral("Hang new screenshots"), inbox, [set = actions_.setScreenshotInbox, inbox] {
        callIfSet(set, !inbox);
    }, QStringLiteral("When on, screenshots hang at once instead of piling up on the Desktop (or the folder you "
                      "changed them to); the previous save location is put back when this is off or the app "
                      "quits"));

    const bool formatted = FormatCopy::isEnabled();
    addSwitch(menu, QStringLiteral("Copy with formatting"), formatted, [formatted] {
        FormatCopy::setEnabled(!formatted);
    }, QStringLiteral("When on, a card copied or pasted keeps the formatting it was copied with"));

    QAction* discard = addItem(menu, QStringLiteral("Discard missing files"), [line = &line_] {
        line->discardMissing();
    }, QStringLiteral("Cards whose file has been deleted or moved away come down at once"));
    discard->setEnabled(missesAFile(line_));
}

void StatusMenu::addFilterMenu(QMenu& menu) {
    auto* filters = new QMenu(Localization::string(whatTheClipboardShows), &menu);
    for (const Line::Filter filter : filterCases) {
        addSwitch(*filters, Pager::filterTitle(filter), line_.showing() == filter, [this, filter] {
            chooseFilter(filter);
        });
    }
    menu.addMenu(filters);
    filterMenu_ = filters;
}

void StatusMenu::chooseFilter(Line::Filter filter) {
    line_.setShowing(filter);
    // Qt has already flipped the clicked item's mark, so choosing the current filter again would
    // leave it unmarked without this.
    updateFilterItems();
    // With the clipboard already lowered, the new filter is enough. Otherwise the deck is switched
    // before the line is opened, so that it comes down on the clipboard and not on the notes.
    if (line_.deck() == Line::Deck::notes || !line_.revealed()) {
        line_.setDeck(Line::Deck::clipboard);
        callIfSet(actions_.openPinned);
    }
}

void StatusMenu::updateFilterItems() {
    if (!filterMenu_)
        return;
    auto* parent = qobject_cast<QMenu*>(filterMenu_->parent());
    if (!parent)
        return;
    const QString title = Localization::string(whatTheClipboardShows);
    const QList<QAction*> parentItems = parent->actions();
    // The marks are touched only while the parent lists the submenu; between clear() and the end
    // of addFilterMenu() it does not.
    if (std::none_of(parentItems.begin(), parentItems.end(), [&](QAction* a) { return a->text() == title; }))
        return;
    for (QAction* item : filterMenu_->actions()) {
        for (const Line::Filter filter : filterCases) {
            // The items carry no filter of their own, so they are matched by translated title, the
            // same text addSwitch() gave them.
            if (Localization::string(Pager::filterTitle(filter)) == item->text())
                item->setChecked(filter == line_.showing());
        }
    }
}

void StatusMenu::addRevealMenu(QMenu& menu) {
    auto* reveal = new QMenu(Localization::string(QStringLiteral("Bring the line down")), &menu);
    // The parent menu's tooltip setting does not carry over to a submenu.
    reveal->setToolTipsVisible(true);
    const bool fromNotch = PointerTick::opensFromNotch();
    addSwitch(*reveal, QStringLiteral("When the pointer rests in the notch"), fromNotch, [fromNotch] {
        // The key records that this is off, so the value written is the state before the click: on
        // now writes true.
        Defaults::shared().set(PointerTick::notchRevealOffKey, fromNotch);
    }, TriggerBand::hasNotch() ? QStringLiteral("Push the pointer up against the notch to bring the line down")
                               : QStringLiteral("Rest the pointer in the menu bar to bring the line down"));

    const bool quiet = Defaults::shared().boolValue(ShowHideStateMachine::quietHangKey, false);
    // The mark is the reverse of the quiet setting: quiet true shows no mark, and a click then
    // asks for peeks.
    addSwitch(*reveal, QStringLiteral("When something new is copied"), !quiet, [quiet] {
        AppDelegate::setPeeksAtNew(quiet);
    });

    const bool overFullScreen = Defaults::shared().boolValue(ShowHideStateMachine::showOverFullScreenKey, false);
    addSwitch(*reveal, QStringLiteral("Over full screen apps"), overFullScreen,
              [overFullScreen, refresh = actions_.refresh] {
                  Defaults::shared().set(ShowHideStateMachine::showOverFullScreenKey, !overFullScreen);
                  // Called after the write: ShowHideStateMachine::isBlocked() reads this key, so a
                  // refresh before it would go by the old value.
                  callIfSet(refresh);
              });
    menu.addMenu(reveal);
}

} // namespace quillane
