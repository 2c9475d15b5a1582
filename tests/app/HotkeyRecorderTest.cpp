/*
 * Takes a shortcut through its whole round: a click starts recording, the door keys are given back
 * so that the combination can reach the window, the recorder stores or refuses it, and the doors
 * are grabbed again. The fixture builds this in order: settings emptied, doors registered and
 * connected to the settings, then the recorders in a focused window. Results are read in three
 * places: the recorder's state and text, the stored Door values, and the decks opened by later
 * presses.
 */
#include "settings/HotkeyRecorder.h"

#include "app/DoorKeys.h"
#include "core/Door.h"
#include "platform/Defaults.h"
#include "platform/GlobalKeys.h"
#include "settings/PillButton.h"
#include "settings/SettingsShell.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace quillane;

// The shortcut recorder on the real X display: keys typed with xdotool, the door keys really
// grabbed and given back, and a second X client holding a combination.

namespace {

using State = HotkeyRecorder::State;

bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // A missing program or one still running after ten seconds gives false, before the exit code
    // is looked at.
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

// qWait keeps the event loop running, so key events and the new grabs are handled meanwhile; a
// plain sleep would hold them up.
void settle(int ms = 300) {
    QTest::qWait(ms);
}

class HotkeyRecorderOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
        ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "install xdotool";
        // Has to come before registering, or a shortcut left in the store would be grabbed in
        // place of the default.
        forget();
        keys = std::make_unique<DoorKeys>(DoorKeys::Actions{[this](Line::Deck deck) { decks.append(deck); },
                                                            [this] { ++captures; }, {}});
        keys->registerHotkeys();
        keys->serveSettings(&owner);
        window.setWindowTitle("recorder test");
        auto* column = new QVBoxLayout(&window);
        // Adding the recorders to the window's layout makes the window their parent, which deletes
        // them; the fixture's pointers own nothing.
        clipboard = new HotkeyRecorder(Door::clipboard, true);
        notes = new HotkeyRecorder(Door::notes, true);
        column->addWidget(clipboard);
        column->addWidget(notes);
        window.show();
        window.activateWindow();
        // xdotool sends keys to the focused window, so without the focus a typed combination would
        // miss the recorder.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000)) << "the test window did not take the focus";
    }
    void TearDown() override {
        // The doors give back their keys first. The shared SettingsShell outlives the fixture, so
        // its callbacks are then emptied and cannot reach the destroyed DoorKeys.
        keys.reset();
        SettingsShell::shared().releaseHotkeys = {};
        SettingsShell::shared().registerHotkeys = {};
        SettingsShell::shared().registrationStatus = {};
        forget();
    }
    static void forget() {
        for (const Door& door : Door::everySlot())
            for (const QString& key : {door.codeKey(), door.modsKey(), door.charKey()})
                Defaults::shared().remove(key);
    }
    static void click(HotkeyRecorder* recorder) {
        QTest::mouseClick(recorder->recorderButton(), Qt::LeftButton);
    }
    // Types the keys while the recorder waits and lets them arrive.
    static void type(const QString& keys) {
        // --clearmodifiers lifts modifiers that happen to be held, which would otherwise change
        // the combination. A failure here leaves only type(); the test itself goes on.
        ASSERT_TRUE(xdotool({"key", "--clearmodifiers", keys}));
        settle();
    }

    test::X11Lock lock;
    // Declared before keys and window, and therefore destroyed after both.
    QObject owner;
    std::unique_ptr<DoorKeys> keys;
    QWidget window;
    HotkeyRecorder* clipboard = nullptr;
    HotkeyRecorder* notes = nullptr;
    QList<Line::Deck> decks;
    int captures = 0;
};

TEST_F(HotkeyRecorderOnX11, ARecordedCombinationIsStoredShownAndAnswersSystemWide) {
    EXPECT_EQ(clipboard->shownText(), "Ctrl+Alt+C");
    click(clipboard);
    EXPECT_EQ(clipboard->state(), State::recording);
    EXPECT_EQ(clipboard->shownText(), "Type the new shortcut…");
    EXPECT_TRUE(clipboard->clearButton()->isHidden());
    type("ctrl+alt+k");
    EXPECT_EQ(clipboard->state(), State::idle);
    EXPECT_EQ(Door::clipboard.keyCode(), 0x6b);
    // The modifiers are stored apart from the key: 0x6b is the plain letter k, whatever is held
    // with it.
    EXPECT_EQ(Door::clipboard.carbonModifiers(), GlobalKeys::control | GlobalKeys::alt);
    EXPECT_EQ(Door::clipboard.displayCharacter(), "K");
    EXPECT_EQ(clipboard->shownText(), "Ctrl+Alt+K");
    EXPECT_FALSE(clipboard->heldElsewhere());

    // Grabbed again: the new combination answers, the old one is free.
    type("ctrl+alt+k");
    type("ctrl+alt+c");
    // A single entry covers three presses: the recorded one opened nothing, the second Ctrl+Alt+K
    // opened the deck, and the old Ctrl+Alt+C no longer does.
    EXPECT_EQ(decks, QList<Line::Deck>{Line::Deck::clipboard});
}

TEST_F(HotkeyRecorderOnX11, AnotherDoorsCombinationIsRefusedAndNothingIsStored) {
    click(clipboard);
    // The notes door holds Ctrl+Alt+N: while recording it is given back, so the key arrives here.
    type("ctrl+alt+n");
    EXPECT_EQ(clipboard->state(), State::conflict);
    EXPECT_EQ(clipboard->shownText(), "Already used by another shortcut.");
    // Asks for the entry itself, because keyCode() would return the default and hide whether
    // something was written.
    EXPECT_FALSE(Defaults::shared().contains(Door::clipboard.codeKey()));
    EXPECT_TRUE(decks.isEmpty());
    // The doors are grabbed again afterwards.
    type("ctrl+alt+n");
    EXPECT_EQ(decks, QList<Line::Deck>{Line::Deck::notes});
    // A conflict is no dead end: the next click starts recording again.
    click(clipboard);
    EXPECT_EQ(clipboard->state(), State::recording);
    type("Escape");
}

TEST_F(HotkeyRecorderOnX11, EscCancelsABareKeyWaitsAndShiftCountsAsAModifier) {
    click(clipboard);
    type("k");
    EXPECT_EQ(clipboard->state(), State::recording);
    // Escape cancels even with Super held, so it is not taken as the combination Super+Escape.
    type("super+Escape");
    EXPECT_EQ(clipboard->state(), State::idle);
    EXPECT_FALSE(Defaults::shared().contains(Door::clipboard.codeKey()));
    click(clipboard);
    type("shift+k");
    EXPECT_EQ(clipboard->shownText(), "Shift+K");
    // Shift does not change the stored key: it stays the lowercase keysym 0x6b, not 0x4b for "K".
    EXPECT_EQ(Door::clipboard.keyCode(), 0x6b);
    EXPECT_EQ(Door::clipboard.carbonModifiers(), GlobalKeys::shift);
}

TEST_F(HotkeyRecorderOnX11, AClickElsewhereCancelsAndClearRemovesTheShortcut) {
    click(clipboard);
    // A real click on the other recorder, through the X server.
    const QPoint target = notes->recorderButton()->mapToGlobal(notes->recorderButton()->rect().center());
    // One click has to do two things: end the first recording and start the second. A click
    // simulated on the button alone would bypass the X server's part in that.
    ASSERT_TRUE(xdotool({"mousemove", QString::number(target.x()), QString::number(target.y()), "click", "1"}));
    settle();
    EXPECT_EQ(clipboard->state(), State::idle);
    EXPECT_EQ(notes->state(), State::recording);
    type("Escape");

    // The cancelled recording left the default in force, so there is still a shortcut to clear.
    ASSERT_FALSE(clipboard->clearButton()->isHidden());
    QTest::mouseClick(clipboard->clearButton(), Qt::LeftButton);
    EXPECT_EQ(clipboard->shownText(), "—");
    EXPECT_TRUE(clipboard->clearButton()->isHidden());
    // -1 is stored, so the default Ctrl+Alt+C does not return, and the press below opens nothing.
    EXPECT_EQ(Door::clipboard.keyCode(), -1);
    type("ctrl+alt+c");
    EXPECT_TRUE(decks.isEmpty());
}

TEST_F(HotkeyRecorderOnX11, ACombinationAnotherProgramHoldsIsStoredAndShownAsRefused) {
    test::X11Peer peer;
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    // Waits for the server's answer, so the combination is taken before the doors try for it.
    xcb_generic_error_t* error = xcb_request_check(
        other, xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, peer.keycodeOf(0x6a),
                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr) << "the other program could not take Ctrl+Alt+J";
    // Such a combination never reaches this program's window (the other grab takes it), so it
    // comes from the settings: stored earlier, and taken by the other program since.
    Door::clipboard.set(0x6a, GlobalKeys::control | GlobalKeys::alt, "J");
    // Registering again makes the clipboard door ask for the taken combination and be refused; the
    // recorder below is built afterwards, so it meets that refusal from the start.
    keys->registerHotkeys();
    HotkeyRecorder recorder(Door::clipboard, true);
    EXPECT_TRUE(recorder.heldElsewhere());
    EXPECT_EQ(recorder.shownText(), "Ctrl+Alt+J");
    const auto labels = recorder.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    // isHidden() looks at the label's own flag. isVisible() would be false in any case, since this
    // recorder is never shown.
    EXPECT_FALSE(labels[0]->isHidden());
    EXPECT_EQ(labels[0]->text(), "Another program holds this shortcut.");
    // The refusal leaves the stored choice alone.
    EXPECT_EQ(Door::clipboard.keyCode(), 0x6a);
    xcb_disconnect(other);
}

} // namespace
