// The line never comes down over a window of ours that stands above it: not under the capture
// overlay while a capture is on, and never over an open menu. A press on our status item in a
// tray at the top of the screen counts as a click on the menu bar. And it does not go up
// before a pointer on its way can press a card.
#include "app/LineOnScreen.h"
#include "app/RunningApp.h"
#include "app/TrayOnDisplay.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace quillane;
using namespace quillane::test;

namespace {

// The windows straight under the root, bottom first.
QList<quint32> stackingOrder() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    QList<quint32> order;
    if (auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
            order.append(children[i]);
        std::free(tree);
    }
    xcb_disconnect(connection);
    return order;
}

// An open menu of ours: a window the window manager leaves alone, larger than the tray icon,
// other than the line.
std::optional<quint32> openMenu(RunningApp& app, quint32 panel) {
    for (quint32 window : windowsOf(app, {"--onlyvisible"})) {
        const WindowInfo info = describeWindow(window);
        if (window != panel && info.overrideRedirect && info.geometry.width() > 100 && info.geometry.height() > 100)
            return window;
    }
    return std::nullopt;
}

// Whether the panel stays hidden for the whole of that time.
bool staysHidden(quint32 panel, int ms) {
    return !QTest::qWaitFor([&] { return describeWindow(panel).viewable; }, ms);
}

class LineOutOfTheWay : public ::testing::Test {
protected:

    void SetUp() override {
        requireDisplay();
        ASSERT_FALSE(runTool("xdotool", {"version"}).isEmpty()) << "xdotool is not installed";
        movePointer(960, 900);
    }

    // With a card to show; by default with no peek at launch (nor at a copy).
    void start(const QByteArray& settings = R"({"welcomed": true, "quietHang": true})") {
        RunningApp::writeFile(app.configHome() + "/Quillane/Quillane.conf", settings);
        hangTextCards(app, 1);
        app.start();
        ASSERT_NE(panel = app.waitForPanel(), 0u);
        ASSERT_TRUE(app.waitForLog("App launched"));
    }

    X11Lock lock;
    RunningApp app{QStringLiteral("out-of-the-way")};
    quint32 panel = 0;
};

} // namespace

TEST_F(LineOutOfTheWay, a_rest_at_the_top_under_the_capture_overlay_waits_for_the_overlay_to_go) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    runTool("xdotool", {"key", "ctrl+alt+s"});
    ASSERT_TRUE(app.waitForLog("Capture: entering"));
    QTest::qWait(300);
    slideTo({960, 4});
    EXPECT_TRUE(staysHidden(panel, 1500)) << "the line came down over the overlay";

    runTool("xdotool", {"key", "Escape"});
    ASSERT_TRUE(app.waitForLog("Capture: cancelled"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return describeWindow(panel).viewable; }, 2500))
        << "the pointer still rests at the top once the overlay is gone";
}

TEST_F(LineOutOfTheWay, the_status_item_puts_the_line_up_and_its_menu_stays_above_the_line) {
    Tray tray(Tray::Edge::top);
    ASSERT_TRUE(tray.waitUntilReady()) << "trayer did not start (is it installed?)";
    start();
    ASSERT_FALSE(HasFatalFailure());
    std::optional<QRect> icon;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (icon = trayIcon(app)).has_value(); }, 10000))
        << "the tray icon did not show";

    // On its way to the icon the pointer rests in the band, and the line comes down.
    slideTo({icon->center().x() - 300, 200});
    slideTo(icon->center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return describeWindow(panel).viewable; }, 2000));

    runTool("xdotool", {"click", "1"});
    EXPECT_TRUE(app.waitForLog("Menu-bar click: notch trigger suppressed", 2000));
    std::optional<quint32> menu;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = openMenu(app, panel)).has_value(); }, 2000))
        << "the status menu did not open";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !describeWindow(panel).viewable; }, 1500))
        << "the line stayed down over the menu";
    EXPECT_TRUE(staysHidden(panel, 1000)) << "a rest on the icon brought the line down again";

    // Into the menu and back up beside it: that rest brings the line down, beneath the menu.
    slideTo(describeWindow(*menu).geometry.center());
    slideTo({icon->center().x() - 400, 4});
    ASSERT_TRUE(QTest::qWaitFor([&] { return describeWindow(panel).viewable; }, 2000));
    ASSERT_TRUE(openMenu(app, panel).has_value()) << "the menu closed";
    const QList<quint32> order = stackingOrder();
    ASSERT_TRUE(order.contains(panel) && order.contains(*menu));
    EXPECT_LT(order.indexOf(panel), order.indexOf(*menu)) << "the line covers the open menu";
    runTool("xdotool", {"key", "Escape"});
}

namespace {

enum class Arrival { hotkey, copy };

class PointerOnItsWay : public LineOutOfTheWay, public ::testing::WithParamInterface<Arrival> {};

} // namespace

// A line brought by a hotkey waits for the pointer however long it takes; one brought by a
// copy peeks for 2.5 s, and a pointer that comes near meanwhile keeps it down. Either way
// the pointer arrives at a line that is down, and a right-click on a card opens its menu.
TEST_P(PointerOnItsWay, the_line_waits_for_a_pointer_coming_to_press_a_card) {
    start(R"({"welcomed": true})");
    ASSERT_FALSE(HasFatalFailure());
    // The launch's own peek comes and goes first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return describeWindow(panel).viewable; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !describeWindow(panel).viewable; }, 5000));
    QProcess xclip;
    if (GetParam() == Arrival::hotkey) {
        runTool("xdotool", {"key", "ctrl+alt+c"});
    } else {
        xclip.start("xclip", {"-selection", "clipboard", "-quiet"});
        ASSERT_TRUE(xclip.waitForStarted());
        xclip.write("a copy to press");
        xclip.closeWriteChannel();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return describeWindow(panel).viewable; }, 3000));
    if (GetParam() == Arrival::hotkey) {
        EXPECT_FALSE(QTest::qWaitFor([&] { return !describeWindow(panel).viewable; }, 3000))
            << "a line opened by a hotkey went up with the pointer still far away";
    }
    // A hand's unhurried way up from the middle of the screen: 1.5 s.
    for (int y = 900; y >= 100; y -= 20) {
        movePointer(960, y);
        QTest::qWait(37);
    }
    const QList<QRect> cards = sweepForCards(panel);
    ASSERT_FALSE(cards.isEmpty()) << "the line went up before the pointer reached it";
    slideTo(cards.first().center());
    QTest::qWait(700); // longer than the half second a pointer away would allow
    runTool("xdotool", {"click", "3"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return openMenu(app, panel).has_value(); }, 2000))
        << "the card's menu did not open";
    runTool("xdotool", {"key", "Escape"});
    xclip.kill();
    xclip.waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(Arrivals, PointerOnItsWay, ::testing::Values(Arrival::hotkey, Arrival::copy),
                         [](const ::testing::TestParamInfo<Arrival>& info) {
                             return std::string(info.param == Arrival::hotkey ? "after_a_hotkey" : "after_a_copy");
                         });
