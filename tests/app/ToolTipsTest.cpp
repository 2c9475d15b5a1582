// The line and the zoom preview never take the keyboard, yet their tooltips show after the
// usual rest under a pointer moved as a mouse moves it, and go once it leaves.
#include "app/LineOnScreen.h"
#include "app/RunningApp.h"
#include "lineui/PinButton.h"
#include "lineui/ZoomPane.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

struct ShownWindow {
    quint32 id = 0;
    bool toolTip = false;
    QRect geometry;
};

// The program's windows on screen now.
QList<ShownWindow> shownWindows(qint64 pid) {
    QList<ShownWindow> windows;
    const QStringList ids =
        runTool("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)})
            .split('\n', Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        ShownWindow window{id.toUInt(), false, describeWindow(id.toUInt()).geometry};
        window.toolTip =
            runTool("xprop", {"-id", id, "_NET_WM_WINDOW_TYPE"}).contains("_NET_WM_WINDOW_TYPE_TOOLTIP");
        windows.append(window);
    }
    return windows;
}

std::optional<QRect> shownToolTip(qint64 pid) {
    for (const ShownWindow& window : shownWindows(pid))
        if (window.toolTip)
            return window.geometry;
    return std::nullopt;
}

// The pager's frame the line last reported in its trace (panel coordinates, the panel lying
// at the screen's top left).
QRect lastPagerFrame(const QByteArray& output) {
    static const QRegularExpression pill(R"(Pill in panel at (-?\d+),(-?\d+) (\d+)x(\d+))");
    QRect frame;
    for (auto match = pill.globalMatch(QString::fromUtf8(output)); match.hasNext();) {
        const auto found = match.next();
        frame = QRect(found.captured(1).toInt(), found.captured(2).toInt(), found.captured(3).toInt(),
                      found.captured(4).toInt());
    }
    return frame;
}

class ToolTipsOfWindowsWithoutTheKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        requireDisplay();
        ASSERT_FALSE(runTool("xdotool", {"version"}).isEmpty()) << "xdotool is not installed";
        movePointer(960, 900);
    }

    // Starts the program with the cards; the pointer goes into the line while its launch peek
    // shows it, and keeps it down.
    void showTheLine() {
        // More than the rope holds, so the pager shows.
        hangTextCards(app, 14);
        app.start({"QT_LOGGING_RULES=app.quillane.Quillane.line.trace=true"});
        ASSERT_NE(panel = app.waitForPanel(), 0u);
        ASSERT_TRUE(app.waitForLog("App launched"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return describeWindow(panel).viewable; }, 3000));
        glideTo({960, 100});
    }

    // Rests the pointer at `at` until a tooltip of ours shows; its frame.
    std::optional<QRect> restFor(QPoint at) {
        slideTo(at);
        return tipShown();
    }

    std::optional<QRect> tipShown() {
        std::optional<QRect> tip;
        (void)QTest::qWaitFor([&] { return (tip = shownToolTip(app.process().processId())).has_value(); }, 4000);
        return tip;
    }

    // The pager's frame once the line has reported it down; none when it did not show.
    std::optional<QRect> pagerShown() {
        QRect pager;
        if (!QTest::qWaitFor([&] { return (pager = lastPagerFrame(app.process().peek(1 << 20))).top() > 0; },
                             3000))
            return std::nullopt;
        return pager;
    }

    // The line shown as by showTheLine, with its pager; `pager` is the pager's frame.
    void showThePager(QRect& pager) {
        ASSERT_NO_FATAL_FAILURE(showTheLine());
        const std::optional<QRect> shown = pagerShown();
        ASSERT_TRUE(shown) << "the pager did not show";
        pager = *shown;
    }

    // The pin switch comes last but the dates, at the right end of the bar.
    static QPoint pinSwitchOf(const QRect& pager) { return {pager.right() - 50, pager.center().y()}; }

    void expectGoneWhenLeft(QPoint away) {
        movePointer(away.x(), away.y());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shownToolTip(app.process().processId()); }, 1500))
            << "the tooltip stayed after the pointer left";
    }

    X11Lock lock;
    RunningApp app{QStringLiteral("tooltips")};
    quint32 panel = 0;
};

// The tip lies beside the pointer, not anywhere on the screen.
void expectNear(const std::optional<QRect>& tip, QPoint pointer) {
    ASSERT_TRUE(tip.has_value()) << "no tooltip showed";
    EXPECT_LE((tip->topLeft() - pointer).manhattanLength(), 80) << "tip at " << tip->x() << "," << tip->y();
}

} // namespace

TEST_F(ToolTipsOfWindowsWithoutTheKeyboard, the_pagers_pin_switch_tells_what_it_does) {
    QRect pager;
    ASSERT_NO_FATAL_FAILURE(showThePager(pager));
    const QPoint pin = pinSwitchOf(pager);
    expectNear(restFor(pin), pin);
    expectGoneWhenLeft(pin + QPoint(0, 80));
}

// The panel lets the pointer through while it is over nothing of the line, and takes it
// again a tick after it came onto the pager: a pointer that came there in one motion and
// rests has sent its last motion to the window beneath, and still gets its tip.
TEST_F(ToolTipsOfWindowsWithoutTheKeyboard, a_pointer_come_to_rest_before_the_panel_took_it_gets_its_tip) {
    QRect pager;
    ASSERT_NO_FATAL_FAILURE(showThePager(pager));
    const QPoint pin = pinSwitchOf(pager);
    // Beside the pager, over nothing of the line but within it, so it stays down.
    slideTo({pager.left() - 40, pin.y()});
    QTest::qWait(200);
    movePointer(pin.x(), pin.y());
    expectNear(tipShown(), pin);
}

TEST_F(ToolTipsOfWindowsWithoutTheKeyboard, the_previews_pin_tells_what_it_does) {
    showTheLine();
    ASSERT_FALSE(HasFatalFailure());
    const QList<QRect> cards = sweepForCards(panel);
    ASSERT_FALSE(cards.isEmpty());
    // The magnifying glass in the card's top right corner opens the preview.
    glideTo(cards.first().topRight() + QPoint(-8, 8));
    runTool("xdotool", {"click", "1"});
    std::optional<QRect> zoom;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const ShownWindow& window : shownWindows(app.process().processId()))
                if (window.id != panel && !window.toolTip)
                    zoom = window.geometry;
            return zoom.has_value();
        },
        3000))
        << "the preview did not open";
    const int fromEdge = ZoomPane::pinInset + PinButton::side / 2;
    const QPoint pin(zoom->right() - fromEdge, zoom->top() + fromEdge);
    expectNear(restFor(pin), pin);
    expectGoneWhenLeft(pin + QPoint(-200, 120));
}
