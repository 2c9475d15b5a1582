/*
 * Sets, empties and clears a window's input region through X11Shape, then reads the shape back
 * from the X server to see where clicks would land.
 */
#include "platform/X11Shape.h"
#include "support/X11Peer.h"

#include <QGuiApplication>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/shape.h>

using namespace quillane;

namespace {

// The window's input shape as another client of the X server sees it.
QList<QRect> inputShape(quintptr window) {
    // A separate connection sees what the server holds, so a change still waiting in the setter's
    // own connection would not show up here.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    auto* reply = xcb_shape_get_rectangles_reply(
        connection, xcb_shape_get_rectangles(connection, xcb_window_t(window), XCB_SHAPE_SK_INPUT), nullptr);
    QList<QRect> rects;
    if (reply) {
        const xcb_rectangle_t* all = xcb_shape_get_rectangles_rectangles(reply);
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i)
            rects.append(QRect(all[i].x, all[i].y, all[i].width, all[i].height));
        // The caller owns an xcb reply and releases it with free; the rectangles point into it, so
        // they are copied out first.
        std::free(reply);
    }
    xcb_disconnect(connection);
    return rects;
}

} // namespace

TEST(X11InputShape, ClicksLandOnlyWhereTheRegionSays) {
    test::requireDisplay();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    QWindow window;
    window.setGeometry(0, 0, 400, 200);
    window.create();
    const quintptr id = window.winId();
    ASSERT_EQ(inputShape(id), QList<QRect>{QRect(0, 0, 400, 200)}) << "the whole window to begin with";

    const QRegion cards = QRegion(10, 20, 100, 150) + QRegion(200, 20, 100, 150);
    X11Shape::setInputRegion(id, cards);
    // The server may split or order the rectangles differently, so they are joined into one region
    // before comparing.
    QRegion shaped;
    for (const QRect& rect : inputShape(id))
        shaped += rect;
    EXPECT_EQ(shaped, cards);

    X11Shape::setInputRegion(id, QRegion());
    EXPECT_TRUE(inputShape(id).isEmpty()) << "every click goes through";

    // Clearing differs from setting an empty region: it brings back the full 400 × 200 window
    // instead of letting every click through.
    X11Shape::clearInputRegion(id);
    EXPECT_EQ(inputShape(id), QList<QRect>{QRect(0, 0, 400, 200)});
}
