/*
 * Tests global shortcuts against a real X server, with key strokes made by xdotool or XTEST and a
 * second client competing for the same keys. A test grabs a combination under an id, presses keys
 * and reads from a spy on pressed which ids arrived. GlobalKeys is shared by the whole process, so
 * a grab outlives its test unless its token is released. The keyboard is shared too, which is why
 * locks and key maps are put back before the results are judged.
 */
#include "platform/GlobalKeys.h"
#include "support/X11Peer.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gtest/gtest.h>

using namespace quillane;
using quillane::test::waitUntil;

namespace {

// Keysyms of Latin letters equal their character codes, so 0x63 is a small c.
constexpr quint32 keysymC = 0x63;
constexpr quint32 keysymN = 0x6e;
constexpr quint32 keysymS = 0x73;
constexpr quint32 keysymControlL = 0xffe3;
constexpr quint32 keysymAltL = 0xffe9;
constexpr int ctrlAlt = GlobalKeys::control | GlobalKeys::alt;

// False covers a program that did not start, ran over ten seconds, crashed or reported an error.
bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Another X client that holds a key combination on the root window, as a second program
// holding the same shortcut would.
class KeyHolder {
public:
    KeyHolder() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~KeyHolder() { xcb_disconnect(connection_); }

    bool hold(uint8_t keycode, uint16_t modifiers) {
        // The checked request waits for the server's answer, so a refusal is known here and does
        // not turn up later among the events. A grab that succeeds lasts until the connection
        // closes in the destructor.
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_grab_key_checked(connection_, 1, root_, modifiers, keycode,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

// Key strokes by key code through XTEST, for keys no keysym name would pick.
class KeyPresser {
public:
    KeyPresser() : display_(XOpenDisplay(nullptr)) {}
    ~KeyPresser() {
        if (display_)
            XCloseDisplay(display_);
    }
    // Keys go down in the order given and come up in reverse, so list the modifiers first: they
    // are then held for the whole of the last key's stroke.
    void press(const QList<uint8_t>& keycodes) {
        for (uint8_t code : keycodes)
            XTestFakeKeyEvent(display_, code, True, CurrentTime);
        for (auto code = keycodes.rbegin(); code != keycodes.rend(); ++code)
            XTestFakeKeyEvent(display_, *code, False, CurrentTime);
        // Xlib buffers requests, so without this the strokes might stay unsent while the test
        // waits for them.
        XFlush(display_);
    }

private:
    ::Display* display_;
};

class GlobalKeysOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside a helper ends only the helper; the wrapper makes it end SetUp()
        // as well.
        ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "These tests drive the keyboard with xdotool; install it.";
        ASSERT_TRUE(keys.isConnected());
    }

    // Waits a while for presses to arrive, then gives the ids that arrived.
    QList<quint32> pressesAfter(QSignalSpy& spy, int settleMs = 400) {
        // The condition is never true, so the whole time is used up. Stopping at the first press
        // would hide an unwanted second one.
        waitUntil([] { return false; }, settleMs);
        QList<quint32> ids;
        // The spy is read and not cleared, so a later call gives the earlier ids again, followed
        // by the new ones.
        for (const QList<QVariant>& signal : spy)
            ids.append(signal.at(0).toUInt());
        return ids;
    }

    // Comes before the peer and the shared keys, so it is taken first and, as members are
    // destroyed in reverse, given up after the peer is gone.
    test::X11Lock lock;
    test::X11Peer peer;
    GlobalKeys& keys = GlobalKeys::shared();
};

} // namespace

TEST_F(GlobalKeysOnX11, ShortcutFiresOnceForItsIdOnly) {
    const auto clipboard = keys.grab(keysymC, ctrlAlt, 1);
    const auto notes = keys.grab(keysymN, ctrlAlt, 2);
    ASSERT_EQ(clipboard.status, GlobalKeys::ok);
    ASSERT_EQ(notes.status, GlobalKeys::ok);
    QSignalSpy spy(&keys, &GlobalKeys::pressed);

    ASSERT_TRUE(xdotool({"key", "ctrl+alt+c"}));
    EXPECT_EQ(pressesAfter(spy), QList<quint32>{1});

    // The same letter without both modifiers is not the shortcut.
    spy.clear();
    // The last stroke has both modifiers and shift as well: an extra modifier rules out a match
    // just as a missing one does.
    ASSERT_TRUE(xdotool({"key", "ctrl+c", "alt+c", "ctrl+shift+alt+c"}));
    EXPECT_TRUE(pressesAfter(spy).isEmpty());
    keys.release(clipboard.token);
    keys.release(notes.token);
}

TEST_F(GlobalKeysOnX11, HeldKeyFiresOnceUntilReleased) {
    const auto grab = keys.grab(keysymC, ctrlAlt, 1);
    ASSERT_EQ(grab.status, GlobalKeys::ok);
    QSignalSpy spy(&keys, &GlobalKeys::pressed);

    // Long enough for the server's auto-repeat to send the key again and again.
    ASSERT_TRUE(xdotool({"keydown", "ctrl+alt+c", "sleep", "1.2", "keyup", "ctrl+alt+c"}));
    EXPECT_EQ(pressesAfter(spy).size(), 1);

    // Released, the next press is a press of its own.
    ASSERT_TRUE(xdotool({"key", "ctrl+alt+c"}));
    // The total is 2 because the press from the long hold is still in the spy.
    EXPECT_EQ(pressesAfter(spy).size(), 2);
    keys.release(grab.token);
}

TEST_F(GlobalKeysOnX11, FiresWithCapsLockAndNumLockOn) {
    // X compares modifiers exactly and counts the locks among them, so a grab for ctrl and alt
    // alone would not match while a lock is on.
    const auto grab = keys.grab(keysymS, ctrlAlt, 3);
    ASSERT_EQ(grab.status, GlobalKeys::ok);
    QSignalSpy spy(&keys, &GlobalKeys::pressed);

    ASSERT_TRUE(xdotool({"key", "Caps_Lock", "Num_Lock"}));
    ASSERT_TRUE(xdotool({"key", "ctrl+alt+s"}));
    const QList<quint32> withLocks = pressesAfter(spy);
    // Each stroke toggles its lock, so this restores the keyboard. It comes before the check on
    // the ids, so that a wrong result does not leave the locks on for later tests.
    ASSERT_TRUE(xdotool({"key", "Caps_Lock", "Num_Lock"}));
    EXPECT_EQ(withLocks, QList<quint32>{3});
    keys.release(grab.token);
}

TEST_F(GlobalKeysOnX11, CombinationHeldElsewhereIsRefusedAndOthersStillWork) {
    KeyHolder other;
    // The other client has to be first: the server gives a combination to whoever grabs it first
    // and refuses the next.
    ASSERT_TRUE(other.hold(peer.keycodeOf(keysymS), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));

    const auto capture = keys.grab(keysymS, ctrlAlt, 3);
    const auto clipboard = keys.grab(keysymC, ctrlAlt, 1);
    EXPECT_EQ(capture.status, GlobalKeys::alreadyHeld);
    // A refusal gives token 0, so there is nothing to release for it.
    EXPECT_EQ(capture.token, 0u);
    ASSERT_EQ(clipboard.status, GlobalKeys::ok);

    QSignalSpy spy(&keys, &GlobalKeys::pressed);
    ASSERT_TRUE(xdotool({"key", "ctrl+alt+s", "ctrl+alt+c"}));
    EXPECT_EQ(pressesAfter(spy), QList<quint32>{1});
    keys.release(clipboard.token);
}

TEST_F(GlobalKeysOnX11, OwnCombinationCannotBeTakenTwiceAndReleaseGivesItBack) {
    const auto first = keys.grab(keysymN, ctrlAlt, 2);
    ASSERT_EQ(first.status, GlobalKeys::ok);
    // The new id makes no difference; key and modifiers alone decide that the combination is
    // taken.
    EXPECT_EQ(keys.grab(keysymN, ctrlAlt, 7).status, GlobalKeys::alreadyHeld);

    keys.release(first.token);
    KeyHolder other;
    EXPECT_TRUE(other.hold(peer.keycodeOf(keysymN), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1))
        << "a released shortcut is free for other programs";

    QSignalSpy spy(&keys, &GlobalKeys::pressed);
    // The other client holds the combination now, so a press that still reached us would mean that
    // release() left something behind.
    ASSERT_TRUE(xdotool({"key", "ctrl+alt+n"}));
    EXPECT_TRUE(pressesAfter(spy).isEmpty());
}

TEST_F(GlobalKeysOnX11, ValuesThatCannotBeGrabbedAreRefused) {
    // A zero keysym and an unknown modifier bit are refused as bad values, while a keysym that is
    // merely absent from the keyboard gets an answer of its own.
    EXPECT_EQ(keys.grab(0, ctrlAlt, 1).status, GlobalKeys::badValue);
    EXPECT_EQ(keys.grab(keysymC, 0x4000, 1).status, GlobalKeys::badValue);
    EXPECT_EQ(keys.grab(0x10fffff, ctrlAlt, 1).status, GlobalKeys::noSuchKey)
        << "a keysym no key carries";
}

TEST_F(GlobalKeysOnX11, KeyboardMapChangeGrabsTheKeyThatNowCarriesTheSymbol) {
    const auto grab = keys.grab(keysymC, ctrlAlt, 1);
    ASSERT_EQ(grab.status, GlobalKeys::ok);

    // Put "c" on a free key below the usual one as well: lookups now find the new key.
    const uint8_t usual = peer.keycodeOf(keysymC);
    // 0 can stand for not found, because X key codes start at 8. The search goes up from the
    // lowest code and stops at the first key without symbols.
    uint8_t spare = 0;
    for (uint8_t code = peer.minKeycode(); code < usual && !spare; ++code)
        if (peer.keysymsOf(code).isEmpty())
            spare = code;
    ASSERT_NE(spare, 0) << "no free key below the usual c key";
    // Read before the map is changed, since the notice may be handled at any time after that; the
    // wait below then looks for an increase.
    const int regrabsBefore = keys.regrabCount();
    peer.setKeysyms(spare, {keysymC});
    ASSERT_TRUE(waitUntil([&] { return keys.regrabCount() > regrabsBefore; }))
        << "the map change was not followed";

    QSignalSpy spy(&keys, &GlobalKeys::pressed);
    KeyPresser presser;
    // Pressed by code, because a tool given the letter c would choose the key by itself and might
    // take the usual one.
    presser.press({peer.keycodeOf(keysymControlL), peer.keycodeOf(keysymAltL), spare});
    const QList<quint32> presses = pressesAfter(spy);
    // The spare key is emptied again before the check, so that a wrong result does not leave the
    // changed map to later tests.
    peer.setKeysyms(spare, {});
    EXPECT_EQ(presses, QList<quint32>{1});
    keys.release(grab.token);
}
