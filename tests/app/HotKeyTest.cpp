/*
 * Checks the door shortcuts in two layers: how Door turns stored settings into a key, modifiers
 * and display text, and how DoorKeys and HotKey grab those keys on an X display and run the doors'
 * actions. Both layers read the process-wide Defaults store, so the fixtures remove stored
 * shortcuts before and after a test. A test writes its settings first and registers afterwards,
 * because registering reads them. It then presses keys through xdotool and lets the event loop run
 * before it looks at the recorded actions or the log, since a press arrives later than the command
 * that caused it.
 */
#include "core/Door.h"
#include "app/DoorKeys.h"
#include "app/HotKey.h"
#include "core/QuillaneLog.h"
#include "platform/Defaults.h"
#include "platform/GlobalKeys.h"
#include "support/X11Peer.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace quillane;
using quillane::test::waitUntil;

namespace {

// 0x1000 (Ctrl) plus 0x800 (Alt); the log prints the same mask in decimal, as mods=6144.
constexpr qint64 ctrlAlt = 0x1800;
// The X keysym of a lowercase letter is its ASCII code, so "s" is 0x73, which the log prints as
// code=115.
constexpr uint32_t keysymS = 0x73;

// True means that the keys were sent, not that the program has handled them, so callers settle()
// before checking. A command that cannot start or runs past ten seconds gives false.
bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // The exit code means something only after a normal exit, so the exit status is tested before
    // it.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The condition never holds, so the full time passes. That suits checks that something did not
// happen, which have no event to wait for.
void settle(int ms = 400) {
    waitUntil([] { return false; }, ms);
}

// The text log's lines written after the moment this is made, without their time stamps.
class LogSince {
public:
    // Remembers how many lines the log holds now; lines() reads the whole file again and skips
    // that many. Make it before the step whose lines are wanted.
    LogSince() : start_(all().size()) {}
    QStringList lines() const { return all().mid(start_); }

private:
    static QStringList all() {
        // Lines may still be waiting to be written; without the flush they would be missing here,
        // or be counted as new later.
        QuillaneLog::flush();
        QFile file(QuillaneLog::currentLogPath());
        // A log that cannot be opened counts as empty, so the start is then 0.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        // Keeps what follows the first "] ", so a later "] " inside the message survives: "[time]
        // a] b" gives "a] b".
        for (const QString& line :
             QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
            lines.append(line.section("] ", 1));
        return lines;
    }
    qsizetype start_;
};

// Removes the entries instead of writing the defaults, so that reading a door takes the fallback
// path. A cleared door is something else: it has -1 stored.
void forgetShortcuts() {
    for (const Door& door : Door::all())
        for (const QString& key : {door.codeKey(), door.modsKey(), door.charKey()})
            Defaults::shared().remove(key);
}

class DoorSettings : public ::testing::Test {
protected:
    void SetUp() override { forgetShortcuts(); }
    void TearDown() override { forgetShortcuts(); }
};

// Shortcuts pressed on the real X display, the doors' actions recorded.
class DoorKeysOnX11 : public DoorSettings {
protected:
    // A fatal failure inside a helper leaves only that helper; the wrapping macro makes this
    // function stop too, and the test body is then not run. A missing xdotool is a failure, not a
    // skip.
    void SetUp() override {
        DoorSettings::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "These tests press keys with xdotool; install it.";
    }

    // The actions capture the fixture, so the DoorKeys that receives them must not outlive it; the
    // tests keep it as a local variable.
    DoorKeys::Actions recordingActions() {
        return {[this](Line::Deck deck) { decks.append(deck); }, [this] { ++captures; },
                [this] { ++panelKeyUpdates; }};
    }

    test::X11Lock lock;
    QList<Line::Deck> decks;
    int captures = 0;
    int panelKeyUpdates = 0;
};

} // namespace

TEST_F(DoorSettings, EmptySettingsGiveCtrlAltCNSAndBareNDForTheNoteAndTheLock) {
    struct Case {
        Door door;
        qint64 keysym;
        QString character;
        QString display;
        qint64 modifiers;
    };
    // notes and note share the letter N, and the modifiers tell them apart: 0 means that the bare
    // key is the shortcut.
    const Case cases[] = {
        {Door::clipboard, 0x63, "C", QStringLiteral("Ctrl+Alt+C"), ctrlAlt},
        {Door::notes, 0x6e, "N", QStringLiteral("Ctrl+Alt+N"), ctrlAlt},
        {Door::capture, 0x73, "S", QStringLiteral("Ctrl+Alt+S"), ctrlAlt},
        {Door::note, 0x6e, "N", QStringLiteral("N"), 0},
        {Door::prop, 0x64, "D", QStringLiteral("D"), 0},
    };
    // Ties the table to the list of slots: a slot added without a row here fails the test.
    ASSERT_EQ(std::size(cases), Door::everySlot().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.door.rawValue().toStdString());
        EXPECT_EQ(c.door.keyCode(), c.keysym);
        EXPECT_EQ(c.door.carbonModifiers(), c.modifiers);
        EXPECT_EQ(c.door.displayCharacter(), c.character);
        EXPECT_EQ(c.door.display(), c.display);
    }
    // The setting names are spelled out because stored shortcuts are found by them; a renamed key
    // would make a user's choice read as the default.
    EXPECT_EQ(Door::notes.codeKey(), "hotkey.notes.code");
    EXPECT_EQ(Door::capture.modsKey(), "hotkey.capture.mods");
    EXPECT_EQ(Door::clipboard.charKey(), "hotkey.clipboard.char");
}

TEST_F(DoorSettings, ModifierNamesKeepTheirOrderWhateverTheMask) {
    // 0x1B00 is 0x1000 + 0x800 + 0x200 + 0x100: Ctrl, Alt, Shift and Super, in the order shown.
    // The stored "x" is displayed in upper case.
    Defaults::shared().set(Door::notes.modsKey(), 0x1B00);
    Defaults::shared().set(Door::notes.charKey(), "x");
    EXPECT_EQ(Door::notes.display(), QStringLiteral("Ctrl+Alt+Shift+Super+X"));
    Defaults::shared().set(Door::notes.modsKey(), 0x300);
    EXPECT_EQ(Door::notes.display(), QStringLiteral("Shift+Super+X"));

    EXPECT_EQ(Door::carbonModifiers(Qt::AltModifier | Qt::ControlModifier), 0x1800);
    EXPECT_EQ(Door::carbonModifiers(Qt::ControlModifier), 0x1000);
    EXPECT_EQ(Door::carbonModifiers(Qt::AltModifier), 0x800);
    // The keypad flag has no bit in the mask, so only Shift (0x200) and Super (0x100) remain.
    EXPECT_EQ(Door::carbonModifiers(Qt::ShiftModifier | Qt::MetaModifier | Qt::KeypadModifier),
              0x300);
}

TEST_F(DoorSettings, StoredValuesThatAreNoNumbersReadAsDefaults) {
    Defaults& defaults = Defaults::shared();
    defaults.set(Door::clipboard.codeKey(), "eight");
    // A lenient conversion would turn true into 1; it has to be turned down like the text above,
    // leaving 0x1800.
    defaults.set(Door::clipboard.modsKey(), true);
    defaults.set(Door::clipboard.charKey(), 7);
    EXPECT_EQ(Door::clipboard.keyCode(), 0x63);
    EXPECT_EQ(Door::clipboard.carbonModifiers(), ctrlAlt);
    EXPECT_EQ(Door::clipboard.displayCharacter(), "C");

    defaults.set(Door::clipboard.codeKey(), 120.0); // JSON numbers come back as doubles
    EXPECT_EQ(Door::clipboard.keyCode(), 120);
}

TEST_F(DoorSettings, RecordedShortcutNeedsAModifierButClearingDoesNot) {
    EXPECT_FALSE(Door::capture.set(0x61, 0, "A"));
    // The mask is not zero and is still refused, so a plain test for "some bit set" would not be
    // enough.
    EXPECT_FALSE(Door::capture.set(0x61, 0x4000, "A")) << "no modifier this program knows";
    EXPECT_EQ(Door::capture.keyCode(), 0x73) << "a refused shortcut stores nothing";

    EXPECT_TRUE(Door::capture.set(0x61, 0x1200, "A"));
    EXPECT_EQ(Door::capture.keyCode(), 0x61);
    EXPECT_EQ(Door::capture.display(), QStringLiteral("Ctrl+Shift+A"));

    // Storing -1 clears the door and needs no modifier. Removing the entries would bring the
    // default back instead.
    EXPECT_TRUE(Door::capture.set(-1, 0, ""));
    EXPECT_EQ(Door::capture.keyCode(), -1);
    EXPECT_EQ(Door::capture.display(), "");
}

TEST_F(DoorKeysOnX11, DefaultsRegisterAndEachKeyOpensItsDoorOnce) {
    LogSince log;
    DoorKeys doorKeys(recordingActions());
    doorKeys.registerHotkeys();
    EXPECT_EQ(panelKeyUpdates, 1);
    ASSERT_TRUE(doorKeys.clipboardKey() && doorKeys.notesKey() && doorKeys.captureKey());
    // The id is what a press carries, and it decides which action runs, so the three must differ.
    EXPECT_EQ(doorKeys.clipboardKey()->id(), 1u);
    EXPECT_EQ(doorKeys.notesKey()->id(), 2u);
    EXPECT_EQ(doorKeys.captureKey()->id(), 3u);
    // Compares the complete list, so a missing, extra or reordered line fails. code=99 is 0x63,
    // the letter C.
    EXPECT_EQ(log.lines(), QStringList({
                               "Hotkey clipboard: code=99 mods=6144 install=0 register=0",
                               "Hotkey notes: code=110 mods=6144 install=0 register=0",
                               "Hotkey capture: code=115 mods=6144 install=0 register=0",
                           }));

    LogSince fired;
    ASSERT_TRUE(xdotool({"key", "ctrl+alt+c"}));
    settle();
    EXPECT_EQ(decks, QList<Line::Deck>{Line::Deck::clipboard});
    ASSERT_TRUE(xdotool({"key", "ctrl+alt+n", "ctrl+alt+s"}));
    settle();
    // One entry per press: a key that fired twice would lengthen the list. Capture opens no deck
    // and is counted apart.
    EXPECT_EQ(decks, QList<Line::Deck>({Line::Deck::clipboard, Line::Deck::notes}));
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(fired.lines(), QStringList({"Hotkey fired: clipboard", "Hotkey fired: notes",
                                          "Hotkey fired: capture"}));
}

TEST_F(DoorKeysOnX11, RegisteringAgainKeepsTheKeysAndDropsAClearedDoor) {
    DoorKeys doorKeys(recordingActions());
    doorKeys.registerHotkeys();
    // This changes the setting only; the key grabbed earlier is let go by the next
    // registerHotkeys().
    ASSERT_TRUE(Door::notes.set(-1, 0, ""));
    doorKeys.registerHotkeys();

    EXPECT_EQ(doorKeys.notesKey(), nullptr);
    // Had the old keys not been given back first, the new ones would be refused.
    ASSERT_TRUE(doorKeys.clipboardKey() && doorKeys.captureKey());
    EXPECT_EQ(doorKeys.clipboardKey()->registerStatus(), 0);
    EXPECT_EQ(doorKeys.captureKey()->registerStatus(), 0);

    ASSERT_TRUE(xdotool({"key", "ctrl+alt+n", "ctrl+alt+c"}));
    settle();
    EXPECT_EQ(decks, QList<Line::Deck>{Line::Deck::clipboard});
}

TEST_F(DoorKeysOnX11, ShortcutHeldByAnotherProgramIsLoggedRefusedAndOthersWork) {
    test::X11Peer peer;
    // X refuses a key grab when a different client holds the combination, so the rival needs a
    // connection of its own.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    // The checked request waits for the server's verdict, so the rival's grab stands before the
    // doors register. Grabs take keycodes, hence the lookup from the keysym.
    xcb_generic_error_t* error = xcb_request_check(
        other, xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1,
                                    peer.keycodeOf(keysymS), XCB_GRAB_MODE_ASYNC,
                                    XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr) << "the other program could not take Ctrl+Alt+S";

    LogSince log;
    DoorKeys doorKeys(recordingActions());
    doorKeys.registerHotkeys();
    EXPECT_TRUE(log.lines().contains(
        "Hotkey capture: code=115 mods=6144 install=0 register=-9878 "
        "(refused: already held by something else)"));

    // The second combination is the control: its deck opens, so captures staying 0 cannot be
    // blamed on keys that never arrived.
    ASSERT_TRUE(xdotool({"key", "ctrl+alt+s", "ctrl+alt+c"}));
    settle();
    EXPECT_EQ(captures, 0);
    EXPECT_EQ(decks, QList<Line::Deck>{Line::Deck::clipboard});
    // Closing the connection ends its grab, so this comes after the last press.
    xcb_disconnect(other);
}

TEST_F(DoorKeysOnX11, UnusableStoredValuesDoNotStopTheOtherDoors) {
    Defaults& defaults = Defaults::shared();
    // 2^40 does not fit a 32-bit keysym; cut down to 32 bits it would become 0.
    defaults.set(Door::clipboard.codeKey(), qint64(1) << 40);
    defaults.set(Door::notes.modsKey(), 0); // hand-edited: no modifier
    LogSince log;
    DoorKeys doorKeys(recordingActions());
    doorKeys.registerHotkeys();

    // The two bad values end differently: an unusable code leaves a key object that carries a
    // failure status, a missing modifier leaves no object at all.
    ASSERT_NE(doorKeys.clipboardKey(), nullptr);
    EXPECT_EQ(doorKeys.clipboardKey()->registerStatus(), GlobalKeys::badValue);
    EXPECT_EQ(doorKeys.notesKey(), nullptr) << "a shortcut without modifier is never grabbed";
    EXPECT_TRUE(log.lines().contains("Hotkey notes: code=110 mods=0 (refused: no modifier)"));
    ASSERT_NE(doorKeys.captureKey(), nullptr);
    EXPECT_EQ(doorKeys.captureKey()->registerStatus(), 0);

    ASSERT_TRUE(xdotool({"key", "n", "ctrl+alt+s"}));
    settle();
    EXPECT_EQ(captures, 1);
    EXPECT_TRUE(decks.isEmpty());
}

TEST_F(DoorKeysOnX11, ActionRunsLaterOnlyForItsOwnIdEvenWhenTheKeyIsGone) {
    int first = 0, second = 0;
    auto firstKey = std::make_unique<HotKey>(0x66, ctrlAlt, 41, [&] { ++first; });
    HotKey secondKey(0x67, ctrlAlt, 42, [&] { ++second; });
    ASSERT_EQ(firstKey->installStatus(), 0);

    // Emitting the signal directly leaves no doubt about timing: the action is pending when its
    // HotKey is destroyed, and it must still run once.
    emit GlobalKeys::shared().pressed(41);
    EXPECT_EQ(first, 0) << "the action waits for a later turn of the event loop";
    firstKey.reset();
    settle(100);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    ASSERT_TRUE(xdotool({"key", "ctrl+alt+g"}));
    settle();
    EXPECT_EQ(second, 1);
}
