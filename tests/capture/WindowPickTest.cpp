/*
 * Checks which windows the capture offers for picking and which one lies under a point. The first
 * two tests feed hand-made lists to WindowPick::pickable and WindowPick::window and need no
 * display. The last opens real windows through TestWindows, waits for the window manager to
 * settle, and then runs the same rules on the live stack from WindowPick::windows.
 */
#include "TestWindows.h"

#include "capture/WindowPick.h"
#include "platform/ScreenSpace.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace quillane {
namespace {

using test::TestWindows;

struct StackCase {
    const char* name;
    WindowStack::Window window;
    bool listed;
};

TEST(WindowPick, only_ordinary_windows_of_other_programs_and_our_own_are_listed) {
    const qint64 us = 4242;
    // The cases sit on both sides of each limit: 40 points is enough in each direction and 39 in
    // either one is too little. Window 5 is refused for its false flag, while window 8 has the
    // same flag and is listed, because it is ours and its id is passed in.
    const StackCase cases[] = {
        {"forty_points", {1, QRect(0, 0, 40, 40), "A", 7, true, 1}, true},
        {"thirty_nine_wide", {2, QRect(0, 0, 39, 40), "A", 7, true, 1}, false},
        {"thirty_nine_high", {3, QRect(0, 0, 40, 39), "A", 7, true, 1}, false},
        {"nearly_clear", {4, QRect(0, 0, 400, 400), "A", 7, true, 0.01}, false},
        {"kept_above", {5, QRect(0, 0, 400, 400), "A", 7, false, 1}, false},
        {"ours_but_not_named", {6, QRect(0, 0, 400, 400), "Q", us, true, 1}, false},
        {"ours_and_named", {8, QRect(0, 0, 400, 400), "Q", us, false, 1}, true},
        {"no_owner_name", {9, QRect(0, 0, 400, 400), "", 0, true, 1}, true},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The set {8} names the window of our own that may be listed; window 6 has the same
        // process id but is not in it.
        const QList<PickableWindow> listed = WindowPick::pickable({c.window}, us, {8});
        EXPECT_EQ(listed.size(), c.listed ? 1 : 0);
        if (!listed.isEmpty())
            EXPECT_EQ(listed[0].isOwn, c.window.id == 8);
    }
}

TEST(WindowPick, the_frontmost_window_under_a_point_is_found_edges_by_the_rule) {
    // The list is ordered front to back, and the first rectangle that holds the point wins.
    const QList<PickableWindow> windows{
        {1, QRectF(100, 100, 200, 100), "front", false},
        {2, QRectF(50, 50, 400, 400), "back", false},
    };
    EXPECT_EQ(WindowPick::window({150, 150}, windows)->id, 1u);
    // Left and bottom edges belong to a window, right and top edges do not: (100, 100) is inside
    // the front one, and y 450 is already outside the back one.
    EXPECT_EQ(WindowPick::window({100, 100}, windows)->id, 1u);
    EXPECT_EQ(WindowPick::window({300, 150}, windows)->id, 2u); // right edge of the front one
    EXPECT_EQ(WindowPick::window({60, 449.9}, windows)->id, 2u);
    EXPECT_FALSE(WindowPick::window({60, 450}, windows));
    EXPECT_FALSE(WindowPick::window({0, 0}, {}));
}

class WindowPickOnScreen : public ::testing::Test {
protected:
    // The windows member has tried to connect before this runs, so a failed connection shows up
    // here and ends the test before open could use a null screen.
    void SetUp() override {
        test::requireDisplay();
        test::X11Lock lock;
        ASSERT_TRUE(windows.isConnected());
    }

    // Takes a new listing on each call, so the answer is the current state of the screen.
    std::optional<PickableWindow> listed(uint32_t id) {
        for (const PickableWindow& window : WindowPick::windows({}))
            if (window.id == id)
                return window;
        return std::nullopt;
    }

    TestWindows windows;
};

TEST_F(WindowPickOnScreen, real_windows_are_listed_front_first_by_the_rules) {
    const uint32_t big = windows.open(QRect(300, 200, 300, 200), 0x3366aa, "Big");
    const uint32_t forty = windows.open(QRect(700, 200, 40, 40), 0x33aa66, "Forty");
    const uint32_t small = windows.open(QRect(800, 200, 39, 39), 0xaa3366, "Small");
    const uint32_t clear = windows.open(QRect(900, 200, 200, 200), 0xaaaaaa, "Clear", {.opacity = 0});
    const uint32_t above = windows.open(QRect(300, 500, 200, 200), 0xaaaa33, "Above", {.above = true});
    const uint32_t hidden = windows.open(QRect(600, 500, 200, 200), 0x33aaaa, "Hidden");
    const uint32_t front = windows.open(QRect(400, 250, 300, 200), 0xaa6633, "Front");
    // The window must be up before it is asked to iconify, since the window manager can ignore the
    // request for a window it does not manage yet.
    ASSERT_TRUE(test::waitUntil([&] { return windows.isMapped(front) && windows.isMapped(hidden); }));
    windows.minimise(hidden);
    ASSERT_TRUE(test::waitUntil([&] { return !windows.isMapped(hidden); }));
    windows.raise(front);
    // The result is not asserted, because other windows on the display may stay in front; the
    // order of front against big is checked further down.
    test::waitUntil([&] {
        const QList<PickableWindow> all = WindowPick::windows({});
        return !all.isEmpty() && all.first().id == front;
    });

    const QList<PickableWindow> all = WindowPick::windows({});
    QList<uint32_t> ids;
    for (const PickableWindow& window : all)
        ids << window.id;
    EXPECT_TRUE(ids.contains(big));
    EXPECT_TRUE(ids.contains(forty));
    EXPECT_FALSE(ids.contains(small));
    EXPECT_FALSE(ids.contains(clear));
    EXPECT_FALSE(ids.contains(above));
    EXPECT_FALSE(ids.contains(hidden));
    ASSERT_TRUE(ids.contains(front));
    EXPECT_LT(ids.indexOf(front), ids.indexOf(big));

    const std::optional<PickableWindow> bigWindow = listed(big);
    ASSERT_TRUE(bigWindow);
    EXPECT_EQ(bigWindow->owner, "Big");
    EXPECT_FALSE(bigWindow->isOwn);
    // The window was opened in coordinates that run down from the top, so the expected frame goes
    // through ScreenSpace::fromQt. It matches exactly because the window has no decorations.
    EXPECT_EQ(bigWindow->frame, ScreenSpace::fromQt(QRectF(300, 200, 300, 200)));
    // Where the two overlap the front one is found.
    const QPointF overlap = ScreenSpace::fromQt(QPointF(450, 300));
    EXPECT_EQ(WindowPick::window(overlap, all)->id, front);

    // If an assertion above ends the test early, the windows still go when the fixture drops its
    // connection.
    for (const uint32_t id : {big, forty, small, clear, above, hidden, front})
        windows.close(id);
}

} // namespace
} // namespace quillane
