/*
 * Covers the whole primary screen with a plain green window, shows an empty panel over it and
 * compares a pixel of the real screen with that green. The panel is then hidden, the window below
 * turns red and the panel is shown again, so a picture kept from the first showing would give
 * itself away. The waits between steps leave the X server time to paint.
 */
#include "app/LinePanel.h"
#include "platform/Compositor.h"
#include "support/X11Peer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace quillane;

// Without a compositor an ARGB window's see-through pixels show black. The panel must show
// what lay beneath it instead, and nothing stale once it has gone up.
TEST(LinePanelBackdrop, SeeThroughPartsShowWhatLayBeneathWithoutACompositor) {
    test::requireDisplay();
    test::X11Lock lock;
    if (Compositor::isRunning())
        GTEST_SKIP() << "a compositor runs on this display; it blends the panel itself";

    const QColor beneathColour(40, 160, 90);
    // Bypassing the window manager keeps the window frameless and at exactly the screen's
    // geometry, so it lies beneath the panel wherever the panel is placed.
    QWidget beneath(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    beneath.setAutoFillBackground(true);
    QPalette palette = beneath.palette();
    palette.setColor(QPalette::Window, beneathColour);
    beneath.setPalette(palette);
    QScreen* screen = QGuiApplication::primaryScreen();
    beneath.setGeometry(screen->geometry());
    beneath.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&beneath));
    QTest::qWait(200);

    auto* content = new QWidget; // draws nothing: every pixel is see-through
    LinePanel panel(content);
    panel.place(screen);
    panel.orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::qWait(300);

    // Window 0 is the root window, so the grab holds what the screen shows rather than what the
    // panel believes it painted.
    const QImage shown = screen->grabWindow(0).toImage();
    const QPoint inside = panel.geometry().center();
    EXPECT_EQ(shown.pixelColor(inside).rgb(), beneathColour.rgb())
        << "the panel's empty area shows black instead of the window beneath";

    panel.orderOut();
    // The colour must change while the panel is hidden: only then do the old and the fresh picture
    // differ.
    palette.setColor(QPalette::Window, QColor(200, 40, 40));
    beneath.setPalette(palette);
    QTest::qWait(200);
    panel.orderFront();
    QTest::qWait(300);
    EXPECT_EQ(screen->grabWindow(0).toImage().pixelColor(inside).rgb(), QColor(200, 40, 40).rgb())
        << "a panel shown again must take a fresh look at what lies beneath";
}
