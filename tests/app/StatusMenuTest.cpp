/*
 * Opens the menu a StatusMenu fills over a real Line, triggers its items, and checks titles,
 * ticks, shortcuts, stored settings and the calls that reach the shell. The fixture plays the
 * shell with lambdas; those that act append a word to `calls`, so a test can check which ran and
 * in what order. The ticks and titles come from the state at the moment of a rebuild, which is why
 * tests change a setting or the line and then open the menu again. Settings live in the shared
 * Defaults and are cleared around each menu test. Further tests check the tray icon's symbol and
 * tooltip, and the autostart entry in a temporary config home.
 */
#include "app/AppDelegate.h"
#include "core/Door.h"
#include "app/LoginItem.h"
#include "app/PointerTick.h"
#include "app/ShowHideStateMachine.h"
#include "app/StatusItem.h"
#include "app/StatusMenu.h"
#include "core/Line.h"
#include "core/LineFilters.h"
#include "core/SaveTrouble.h"
#include "intake/ClipboardWatcher.h"
#include "intake/FormatCopy.h"
#include "intake/Inbox.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// The shared settings that the menu tests write or expect at their defaults. A test that writes
// another key must add it here, or the value is carried into the tests that run after it.
const QStringList touchedKeys{ClipboardWatcher::enabledKey,
                              QString::fromLatin1(Inbox::enabledKey),
                              FormatCopy::key,
                              ShowHideStateMachine::quietHangKey,
                              ShowHideStateMachine::showOverFullScreenKey,
                              PointerTick::notchRevealOffKey,
                              PointerTick::menuBarRevealOffKey,
                              Door::clipboard.codeKey(),
                              Door::clipboard.modsKey(),
                              Door::clipboard.charKey(),
                              LineFilters::deckKey};

// The first action whose text is exactly `title`, null when there is none. The match includes the
// single "…" character in titles such as "Settings…".
QAction* item(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

// A separator is listed as "—", so one comparison covers the items, their order and the places of
// the separators.
QStringList titles(const QMenu& menu) {
    QStringList list;
    for (const QAction* action : menu.actions())
        list.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return list;
}

class StatusMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the line and the menu are made, so that neither can start from a value
        // left by an earlier test or run.
        for (const QString& key : touchedKeys)
            Defaults::shared().remove(key);
        line_ = std::make_unique<Line>();
        StatusMenu::Actions actions;
        actions.showDeck = [this](Line::Deck deck) { calls.append(deck == Line::Deck::notes ? "notes" : "clipboard"); };
        // The one action that answers instead of recording. `prop` below only records, so
        // triggering the lock item leaves this flag as the test set it.
        actions.propped = [this] { return propped; };
        actions.prop = [this](bool on) { calls.append(on ? "prop on" : "prop off"); };
        actions.setClipboard = [this](bool on) { calls.append(on ? "clipboard on" : "clipboard off"); };
        // Stores the setting as well as recording the call, whereas `setClipboard` above records
        // only and leaves the stored value alone.
        actions.setScreenshotInbox = [this](bool on) {
            Defaults::shared().set(QString::fromLatin1(Inbox::enabledKey), on);
            calls.append(on ? "inbox on" : "inbox off");
        };
        // Runs while the menu is being rebuilt. With the flag set it turns the stored inbox
        // setting off at that point, as if the desktop had been found to save its screenshots
        // elsewhere.
        actions.settleInbox = [this] {
            calls.append("settle");
            if (desktopMovedScreenshots)
                Defaults::shared().set(QString::fromLatin1(Inbox::enabledKey), false);
        };
        actions.openPinned = [this] { calls.append("open pinned"); };
        actions.refresh = [this] { calls.append("refresh"); };
        statusMenu_ = std::make_unique<StatusMenu>(*line_, std::move(actions));
    }
    void TearDown() override {
        // The menu was filled by the StatusMenu, which was built on the line, so they go in the
        // reverse order of their making.
        menu_.reset();
        statusMenu_.reset();
        line_.reset();
        for (const QString& key : touchedKeys)
            Defaults::shared().remove(key);
    }

    // A new QMenu each time, which destroys the one before it: menus and actions taken from an
    // earlier call must not be used after this. Each call also adds "settle" to `calls`, so a test
    // that wants only the effect of a trigger clears the list after opening.
    QMenu& opened() {
        menu_ = std::make_unique<QMenu>();
        statusMenu_->rebuild(*menu_);
        return *menu_;
    }
    // Looks in the menu opened last, so `opened()` has to come first.
    QMenu& submenu(const QString& title) {
        QAction* holder = item(*menu_, title);
        EXPECT_NE(holder, nullptr) << title.toStdString();
        return *holder->menu();
    }

    // Hangs a picture card backed by a real PNG on disk, since the missing file check depends on
    // whether the file is there. The path is kept in `picturePaths` so that a test can delete the
    // file behind the card.
    QUuid hangPicture(const QString& name) {
        const QString folder = AppPaths::dataPath(QStringLiteral("Pictures"));
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "PNG"));
        picturePaths.append(path);
        return line_->hang(Payload::image(QUrl::fromLocalFile(path)), Origin(std::nullopt), true);
    }

    std::unique_ptr<Line> line_;
    std::unique_ptr<StatusMenu> statusMenu_;
    std::unique_ptr<QMenu> menu_;
    QStringList calls;
    QStringList picturePaths;
    bool propped = false;
    bool desktopMovedScreenshots = false;
};

TEST_F(StatusMenuTest, FreshSettingsShowTheDefaultItemsShortcutsAndSwitches) {
    QMenu& menu = opened();
    EXPECT_EQ(titles(menu), (QStringList{"Open the clipboard", "Open the notes", "Capture the screen",
                                         "Lock the clipboard rope", "New note", "—", "Monitor the clipboard",
                                         "Hang new screenshots", "Copy with formatting", "Discard missing files",
                                         "What the clipboard shows", "Bring the line down", "—", "Settings…",
                                         "Quit Quillane"}));
    EXPECT_EQ(item(menu, "Open the clipboard")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    EXPECT_EQ(item(menu, "Open the notes")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    EXPECT_EQ(item(menu, "Capture the screen")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    EXPECT_EQ(item(menu, "Settings…")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(item(menu, "Quit Quillane")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    EXPECT_TRUE(item(menu, "Monitor the clipboard")->isChecked());
    EXPECT_FALSE(item(menu, "Hang new screenshots")->isChecked());
    EXPECT_FALSE(item(menu, "Copy with formatting")->isChecked());
    EXPECT_FALSE(item(menu, "Lock the clipboard rope")->isChecked());

    QMenu& reveal = submenu("Bring the line down");
    EXPECT_EQ(titles(reveal), (QStringList{"When the pointer rests in the notch", "When something new is copied",
                                           "Over full screen apps"}));
    // The first two switches are stored as their opposites, an "off" key and a "quiet" key, so
    // with nothing stored they are ticked.
    EXPECT_TRUE(item(reveal, "When the pointer rests in the notch")->isChecked());
    EXPECT_TRUE(item(reveal, "When something new is copied")->isChecked());
    EXPECT_FALSE(item(reveal, "Over full screen apps")->isChecked());

    QMenu& filters = submenu("What the clipboard shows");
    EXPECT_EQ(titles(filters), (QStringList{"All", "Text", "Links", "Colours", "Pictures", "Files"}));
    // Every filter is compared with its title, so a second tick beside "All" fails as surely as no
    // tick at all.
    for (QAction* filter : filters.actions())
        EXPECT_EQ(filter->isChecked(), filter->text() == "All") << filter->text().toStdString();

    // Only the discard item is ever disabled.
    for (QAction* action : menu.actions())
        EXPECT_EQ(action->isEnabled(), action->text() != "Discard missing files") << action->text().toStdString();
}

// While the stores cannot be saved the menu says so first, with the reason under it; once a
// save goes through again the line is gone.
TEST_F(StatusMenuTest, StoresThatCannotBeSavedAreSaidFirstWhileItLasts) {
    // The trouble is shared by the whole process. It is reset here and again at the end, because a
    // failure left standing would put an extra line at the top of the menus of other tests.
    SaveTrouble::shared().resetForTesting();
    SaveTrouble::shared().failed("history", "cannot create the folder /home/u/.local/share/Quillane");
    QMenu& menu = opened();
    // Two entries are needed before the first and the one at index 1 can be read below.
    ASSERT_GE(menu.actions().size(), 2);
    QAction* line = menu.actions().first();
    EXPECT_EQ(line->text(), "The history and notes cannot be saved");
    EXPECT_FALSE(line->isEnabled());
    EXPECT_EQ(line->toolTip(), "cannot create the folder /home/u/.local/share/Quillane");
    EXPECT_TRUE(menu.actions().at(1)->isSeparator());

    SaveTrouble::shared().succeeded("history");
    // `line` belonged to the menu that this call replaces. The separator must be gone along with
    // the message for the usual first item to be first again.
    EXPECT_EQ(titles(opened()).first(), "Open the clipboard");
    SaveTrouble::shared().resetForTesting();
}

TEST_F(StatusMenuTest, ADoorClearedInTheSettingsShowsNoShortcut) {
    // A code of -1 with no modifiers and no character clears the door. Only the clipboard's door
    // is changed, so the notes item must keep its shortcut.
    ASSERT_TRUE(Door::clipboard.set(-1, 0, QString()));
    QMenu& menu = opened();
    EXPECT_TRUE(item(menu, "Open the clipboard")->shortcut().isEmpty());
    EXPECT_FALSE(item(menu, "Open the notes")->shortcut().isEmpty());
}

// The title follows the deck and the tick follows `propped`, each on its own: the notes rope has
// the same title in the second and third cases. Triggering asks for the opposite of the tick, so a
// propped line gives "prop off".
TEST_F(StatusMenuTest, TheLockItemNamesTheShowingDeckAndLetsAProppedLineGo) {
    struct Case {
        Line::Deck deck;
        bool propped;
        const char* title;
        const char* choosing;
    };
    for (const Case& c : {Case{Line::Deck::clipboard, false, "Lock the clipboard rope", "prop on"},
                          Case{Line::Deck::notes, false, "Lock the notes rope", "prop on"},
                          Case{Line::Deck::notes, true, "Lock the notes rope", "prop off"}}) {
        line_->setDeck(c.deck);
        propped = c.propped;
        // Cleared before the menu is opened, unlike in the other tests, so the "settle" of the
        // rebuild comes first in the expected calls.
        calls.clear();
        QAction* lock = item(opened(), c.title);
        ASSERT_NE(lock, nullptr) << c.title;
        EXPECT_EQ(lock->isChecked(), c.propped) << c.title;
        lock->trigger();
        EXPECT_EQ(calls, QStringList({"settle", c.choosing}));
    }
}

TEST_F(StatusMenuTest, TheDecksOpenThroughTheShell) {
    QMenu& menu = opened();
    calls.clear();
    item(menu, "Open the notes")->trigger();
    item(menu, "Open the clipboard")->trigger();
    EXPECT_EQ(calls, QStringList({"notes", "clipboard"}));
}

TEST_F(StatusMenuTest, DiscardMissingFilesIsEnabledOnlyOnceAPictureFileIsGone) {
    hangPicture(QStringLiteral("status-kept.png"));
    hangPicture(QStringLiteral("status-gone.png"));
    // A text card has no file behind it and must not count as missing one.
    line_->hang(Payload::text(QStringLiteral("words")), Origin(std::nullopt), true);
    EXPECT_FALSE(item(opened(), "Discard missing files")->isEnabled());

    // The last path is that of status-gone.png, hung second.
    ASSERT_TRUE(QFile::remove(picturePaths.last()));
    // Opened again because the item is enabled or disabled during a rebuild; the earlier menu
    // would not show the change.
    QAction* discard = item(opened(), "Discard missing files");
    EXPECT_TRUE(discard->isEnabled());
    discard->trigger();
    // The card comes down over time: one fall, four steps between cards, and 200 ms to spare. Of
    // the three cards hung, the kept picture and the words remain, hence the count of 2.
    QTest::qWait(int(Line::fallDuration.count() + Line::takeDownStep.count() * 4 + 200));
    EXPECT_FALSE(StatusMenu::missesAFile(*line_));
    EXPECT_EQ(line_->liveCount(), 2);
}

TEST_F(StatusMenuTest, AFileCardWithAMissingFileCountsButAnEmptyOneDoesNot) {
    QTemporaryDir folder;
    const QString there = folder.filePath("there.txt");
    QFile file(there);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A card that lists no files has none to miss.
    line_->hang(Payload::file({}), Origin(std::nullopt), true);
    line_->hang(Payload::file({QUrl::fromLocalFile(there)}), Origin(std::nullopt), true);
    EXPECT_FALSE(StatusMenu::missesAFile(*line_));
    // One file of the two exists and the other was never made; a single missing file is enough for
    // the card to count.
    line_->hang(Payload::file({QUrl::fromLocalFile(there), QUrl::fromLocalFile(folder.filePath("gone.txt"))}),
                Origin(std::nullopt), true);
    EXPECT_TRUE(StatusMenu::missesAFile(*line_));
}

// While the notch has no setting of its own it takes the menu bar's. Choosing the switch stores a
// value for the notch, and from then on that value wins even though the menu bar's is still off.
TEST_F(StatusMenuTest, TheNotchSwitchFollowsTheMenuBarSettingUntilItIsChosen) {
    Defaults::shared().set(PointerTick::menuBarRevealOffKey, true);
    opened();
    QAction* notch = item(submenu("Bring the line down"), "When the pointer rests in the notch");
    EXPECT_FALSE(notch->isChecked());
    notch->trigger();
    EXPECT_TRUE(Defaults::shared().contains(PointerTick::notchRevealOffKey));
    // The fallback is true, so a false answer can only come from a stored value.
    EXPECT_FALSE(Defaults::shared().boolValue(PointerTick::notchRevealOffKey, true));
    opened();
    EXPECT_TRUE(item(submenu("Bring the line down"), "When the pointer rests in the notch")->isChecked());
}

TEST_F(StatusMenuTest, TheSwitchesFlipTheirSettings) {
    opened();
    item(submenu("Bring the line down"), "When something new is copied")->trigger();
    // Unticking stores true, since the key says that new copies hang quietly.
    EXPECT_TRUE(Defaults::shared().boolValue(ShowHideStateMachine::quietHangKey, false));
    item(*menu_, "Copy with formatting")->trigger();
    EXPECT_TRUE(FormatCopy::isEnabled());
    // Drops what opening recorded, so the list shows that the full screen switch asks for exactly
    // one refresh.
    calls.clear();
    item(submenu("Bring the line down"), "Over full screen apps")->trigger();
    EXPECT_TRUE(Defaults::shared().boolValue(ShowHideStateMachine::showOverFullScreenKey, false));
    EXPECT_EQ(calls, QStringList({"refresh"}));

    QMenu& again = opened();
    EXPECT_FALSE(item(submenu("Bring the line down"), "When something new is copied")->isChecked());
    EXPECT_TRUE(item(again, "Copy with formatting")->isChecked());
    EXPECT_TRUE(item(submenu("Bring the line down"), "Over full screen apps")->isChecked());
    calls.clear();
    // Monitoring was on and the inbox off, so the two triggers ask for the opposite of each.
    item(again, "Monitor the clipboard")->trigger();
    item(again, "Hang new screenshots")->trigger();
    EXPECT_EQ(calls, QStringList({"clipboard off", "inbox on"}));
}

// The setting is stored as on both times. In the second opening `settleInbox` turns it off during
// the rebuild, so the tick is right only if it is read after that call.
TEST_F(StatusMenuTest, AScreenshotFolderChangedElsewhereShowsTheInboxOff) {
    Defaults::shared().set(QString::fromLatin1(Inbox::enabledKey), true);
    EXPECT_TRUE(item(opened(), "Hang new screenshots")->isChecked());
    desktopMovedScreenshots = true;
    EXPECT_FALSE(item(opened(), "Hang new screenshots")->isChecked());
}

TEST_F(StatusMenuTest, ChoosingAFilterOpensTheClipboardDeckWhenItIsNotShowing) {
    struct Case {
        Line::Deck deck;
        bool revealed;
        bool opens;
    };
    // The deck opens when the notes are showing or the line is hidden; with the clipboard already
    // down, only the filter changes.
    for (const Case& c : {Case{Line::Deck::notes, true, true}, Case{Line::Deck::clipboard, false, true},
                          Case{Line::Deck::clipboard, true, false}}) {
        // The round before left the filter on pictures, so each starts again from all.
        line_->setShowing(Line::Filter::all);
        line_->setDeck(c.deck);
        line_->setRevealed(c.revealed);
        opened();
        calls.clear();
        QMenu& filters = submenu("What the clipboard shows");
        item(filters, "Pictures")->trigger();
        EXPECT_EQ(line_->showing(), Line::Filter::image);
        EXPECT_EQ(line_->deck(), Line::Deck::clipboard);
        EXPECT_EQ(calls, c.opens ? QStringList{"open pinned"} : QStringList{});
        // The menu has not been rebuilt since the trigger: the tick has to move within the menu
        // that is already open.
        for (QAction* filter : filters.actions())
            EXPECT_EQ(filter->isChecked(), filter->text() == "Pictures") << filter->text().toStdString();
    }
}

TEST(StatusItemTest, TheIconAndTooltipTellWhetherTheClipboardIsWatched) {
    Line line;
    // The actions are left empty, as this test neither opens the menu nor triggers an item.
    StatusMenu menu(line, {});
    StatusItem status(menu);
    status.updateIcon(true);
    EXPECT_EQ(status.symbolName(), "list.clipboard.fill");
    EXPECT_EQ(status.toolTip(), "Quillane, hanging what you copy");
    status.updateIcon(false);
    EXPECT_EQ(status.symbolName(), "list.clipboard");
    EXPECT_EQ(status.toolTip(), "Quillane");
}

// Points the config home at a temporary folder, so the tests never touch the user's own autostart
// entry and each begins without one. A variable that was unset is put back as empty, which the XDG
// rules treat the same way.
class LoginItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

    QTemporaryDir config_;
    QByteArray saved_;
};

TEST_F(LoginItemTest, TheAutostartEntryLivesInTheConfigHomeAndTogglesOnAndOff) {
    EXPECT_EQ(LoginItem::path(), config_.path() + "/autostart/quillane.desktop");
    EXPECT_FALSE(LoginItem::isEnabled());
    ASSERT_TRUE(LoginItem::toggle());
    EXPECT_TRUE(LoginItem::isEnabled());
    QFile entry(LoginItem::path());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    // The line breaks on both sides make this match the whole Exec line, not just its beginning.
    EXPECT_TRUE(text.contains("\nExec=" + LoginItem::execArgument(QCoreApplication::applicationFilePath()) + "\n"));
    ASSERT_TRUE(LoginItem::toggle());
    EXPECT_FALSE(QFile::exists(LoginItem::path()));
}

TEST_F(LoginItemTest, AnEntryTheUserSwitchedOffCountsAsOff) {
    ASSERT_TRUE(LoginItem::setEnabled(true));
    QFile entry(LoginItem::path());
    ASSERT_TRUE(entry.open(QIODevice::Append));
    // Hidden=true is how a desktop entry is marked as deleted while its file stays. The file alone
    // is therefore not enough to count as on, and the toggle that follows has to turn the entry
    // on, not remove it.
    entry.write("Hidden=true\n");
    entry.close();
    EXPECT_FALSE(LoginItem::isEnabled());
    ASSERT_TRUE(LoginItem::toggle());
    EXPECT_TRUE(LoginItem::isEnabled());
}

TEST_F(LoginItemTest, AnAutostartFolderThatCannotBeMadeFailsAndChangesNothing) {
    // A plain file takes the name the folder needs, so the folder cannot be made.
    QFile blocker(config_.filePath("autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(LoginItem::toggle());
    EXPECT_FALSE(LoginItem::isEnabled());
}

TEST_F(LoginItemTest, ARelativeConfigHomeIsIgnored) {
    // The XDG rules accept only absolute paths here, so the usual ~/.config is used instead.
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(LoginItem::path(), QDir::homePath() + "/.config/autostart/quillane.desktop");
}

// Two layers apply. Quoting puts a backslash before $, " and \, and the entry's own string rules
// then double each backslash: a$b becomes a\$b and then a\\$b, and a single backslash ends as
// four. A percent sign is doubled because it would otherwise begin a field code, and needs no
// quotes. A path with a line break gives an empty string.
TEST(LoginItemExec, TheExecutableIsQuotedAndEscapedAsDesktopEntriesAsk) {
    const std::vector<std::pair<QString, QString>> cases{
        {"/usr/bin/quillane", "/usr/bin/quillane"},
        {"/opt/My Apps/quillane", "\"/opt/My Apps/quillane\""},
        {"/opt/100%/quillane", "/opt/100%%/quillane"},
        {"/opt/a$b/quillane", "\"/opt/a\\\\$b/quillane\""},
        {"/opt/a\"b/quillane", "\"/opt/a\\\\\"b/quillane\""},
        {"/opt/a\\b/quillane", "\"/opt/a\\\\\\\\b/quillane\""},
        {"/opt/a;rm -rf ~/quillane", "\"/opt/a;rm -rf ~/quillane\""},
        {"/opt/line\nbreak", ""},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(LoginItem::execArgument(path), expected) << path.toStdString();
}

} // namespace
