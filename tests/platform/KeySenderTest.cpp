#include "platform/KeySender.h"
#include "support/X11Peer.h"

#include <gtest/gtest.h>

using namespace quillane;
using quillane::test::waitUntil;

namespace {

constexpr uint32_t keysymV = 0x76;
constexpr uint32_t keysymControlL = 0xffe3;

class KeySenderOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
        ASSERT_TRUE(peer.isConnected());
        ASSERT_TRUE(sender.isTrusted()) << "Xvfb carries XTEST";
        ASSERT_TRUE(peer.openWindow("notepad", "PeerNotepad"));
    }

    // The press of `keycode` the peer's window got, waiting for it a while.
    std::optional<test::X11Peer::KeyPress> pressOf(uint8_t keycode) {
        std::optional<test::X11Peer::KeyPress> found;
        waitUntil([&] {
            for (const auto& press : peer.keyPresses())
                if (press.keycode == keycode)
                    found = press;
            return found.has_value();
        });
        return found;
    }

    test::X11Lock lock;
    test::X11Peer peer;
    KeySender& sender = KeySender::shared();
};

// Puts "v" on a key that has no symbol and lies below the usual one, for the test's
// duration; the keyboard is as it was afterwards.
class SpareVKey {
public:
    explicit SpareVKey(test::X11Peer& peer) : peer_(peer) {
        const uint8_t usual = peer.keycodeOf(keysymV);
        for (uint8_t code = peer.minKeycode(); code < usual && !spare_; ++code)
            if (peer.keysymsOf(code).isEmpty())
                spare_ = code;
        if (spare_)
            peer.setKeysyms(spare_, {keysymV});
    }
    ~SpareVKey() {
        if (spare_)
            peer_.setKeysyms(spare_, {});
    }
    uint8_t keycode() const { return spare_; }

private:
    test::X11Peer& peer_;
    uint8_t spare_ = 0;
};

} // namespace

TEST_F(KeySenderOnX11, CtrlVReachesTheWindowInFront) {
    ASSERT_TRUE(sender.sendPaste());
    const auto v = pressOf(peer.keycodeOf(keysymV));
    ASSERT_TRUE(v.has_value()) << "no press of the v key arrived";
    EXPECT_TRUE(v->state & XCB_MOD_MASK_CONTROL) << "v must come with Control held";
    EXPECT_EQ(peer.keyPresses().first().keycode, peer.keycodeOf(keysymControlL));
}

TEST_F(KeySenderOnX11, FollowsTheKeyboardMapWhenItChanges) {
    // A first paste with the usual map, so any copy of the map has been taken.
    ASSERT_TRUE(sender.sendPaste());
    ASSERT_TRUE(pressOf(peer.keycodeOf(keysymV)).has_value());

    SpareVKey moved(peer);
    ASSERT_NE(moved.keycode(), 0) << "no free key below the usual v key";
    // The server announces the change to every client; give it a moment to arrive.
    QThread::msleep(100);

    ASSERT_TRUE(sender.sendPaste());
    const auto v = pressOf(moved.keycode());
    ASSERT_TRUE(v.has_value()) << "the keystroke did not use the key that now carries v";
    EXPECT_TRUE(v->state & XCB_MOD_MASK_CONTROL);
}
