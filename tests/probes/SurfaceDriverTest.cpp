// The self-test's way of driving an overlay: which key each key number sends, and what a click
// and a double click hand the surface.
#include "probes/SurfaceDriver.h"
#include "PrintQt.h"
#include "capture/CaptureSurface.h"
#include "platform/ScreenSpace.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <gtest/gtest.h>

namespace quillane {
namespace {

// Every key and mouse event the surface receives, before it answers it.
class Recorder : public QObject {
public:
    struct Key {
        int key;
        QString text;
        Qt::KeyboardModifiers modifiers;
    };
    struct Mouse {
        QEvent::Type type;
        QPointF position;
        Qt::MouseButton button;
    };
    // Values are copied out of the events, because an event is gone once it has been delivered and
    // the tests look at the lists afterwards.
    QList<Key> keys;
    QList<Mouse> mice;

protected:
    // Returning false passes the event on to the surface. Returning true would swallow it, and the
    // click test below would find no window chosen. Key releases are left out, so one key sent
    // means one entry however the driver ends the stroke.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            keys.append({key->key(), key->text(), key->modifiers()});
        } else if (event->type() == QEvent::MouseButtonPress ||
                   event->type() == QEvent::MouseButtonRelease ||
                   event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            mice.append({event->type(), mouse->position(), mouse->button()});
        }
        return false;
    }
};

TEST(SurfaceDriver, each_key_number_sends_its_key_with_the_characters_given) {
    struct Case {
        int code;
        QString characters;
        int key;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    // The number decides the key, while the text is handed through as given. Number 76 is the one
    // row that also expects a modifier, so that Enter on the keypad stays distinct from Return at
    // 36.
    const QList<Case> cases{
        {0, "a", Qt::Key_A},          {13, "w", Qt::Key_W},
        {14, "e", Qt::Key_E},         {16, "y", Qt::Key_Y},
        {17, "t", Qt::Key_T},         {34, "i", Qt::Key_I},
        {36, "\r", Qt::Key_Return},   {37, "l", Qt::Key_L},
        {46, "m", Qt::Key_M},         {49, " ", Qt::Key_Space},
        {53, "\x1b", Qt::Key_Escape}, {76, "\x03", Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (const Case& c : cases) {
        // A fresh surface for each number, because the surface really answers the key and could be
        // in another state for the next one. The recorder is destroyed before the surface, and Qt
        // drops a destroyed event filter by itself.
        const auto surface = SurfaceDriver::testSurface();
        ASSERT_NE(surface, nullptr);
        Recorder recorder;
        surface->installEventFilter(&recorder);
        SurfaceDriver::key(*surface, c.code, c.characters);
        ASSERT_EQ(recorder.keys.size(), 1) << "key number " << c.code;
        EXPECT_EQ(recorder.keys[0].key, c.key) << "key number " << c.code;
        EXPECT_EQ(recorder.keys[0].text, c.characters) << "key number " << c.code;
        EXPECT_EQ(recorder.keys[0].modifiers, c.modifiers) << "key number " << c.code;
    }
}

TEST(SurfaceDriver, a_key_number_outside_the_map_delivers_nothing) {
    const auto surface = SurfaceDriver::testSurface();
    ASSERT_NE(surface, nullptr);
    Recorder recorder;
    surface->installEventFilter(&recorder);
    // The numbers 1 and 15 lie between mapped ones, so gaps inside the map are covered as well as
    // a number beyond it and a negative one.
    for (int code : {1, 15, 99, -1})
        SurfaceDriver::key(*surface, code, QStringLiteral("x"));
    EXPECT_TRUE(recorder.keys.isEmpty());
}

// A window of the overlay's list: a press and release on it chooses it, which only a click
// whose two halves land on the window's point does.
TEST(SurfaceDriver, a_click_is_a_press_and_a_release_at_the_flipped_point) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRectF frame = ScreenSpace::frame(screen);
    // The window is placed relative to the screen's frame, so its centre is at 200 + 240 = 440
    // across and 160 + 160 = 320 up, wherever the screen itself lies.
    const PickableWindow window{4242, QRectF(frame.x() + 200, frame.y() + 160, 480, 320),
                                QStringLiteral("Harness"), false};
    const auto surface = SurfaceDriver::testSurface({}, {window});
    ASSERT_NE(surface, nullptr);
    Recorder recorder;
    surface->installEventFilter(&recorder);
    const QPointF at = SurfaceDriver::surfacePoint(*surface, window.frame.center());
    EXPECT_EQ(at, QPointF(440, 320));
    SurfaceDriver::click(*surface, at);
    ASSERT_EQ(recorder.mice.size(), 2);
    EXPECT_EQ(recorder.mice[0].type, QEvent::MouseButtonPress);
    EXPECT_EQ(recorder.mice[1].type, QEvent::MouseButtonRelease);
    for (const Recorder::Mouse& mouse : recorder.mice) {
        EXPECT_EQ(mouse.button, Qt::LeftButton);
        // The driver is given points that count upwards and the event carries widget positions
        // that count downwards. The height 320 therefore arrives as the frame's height less 320.
        EXPECT_EQ(mouse.position, QPointF(440, frame.height() - 320));
    }
    // Checks the outcome, not just the events: both halves reached the surface and it took them as
    // a click on this window.
    EXPECT_EQ(surface->state().chosenWindow, window);
}

TEST(SurfaceDriver, a_double_click_is_one_double_click_press_without_a_release) {
    const auto surface = SurfaceDriver::testSurface();
    ASSERT_NE(surface, nullptr);
    Recorder recorder;
    surface->installEventFilter(&recorder);
    // The last argument is the number of clicks. With 2 the driver sends the double-click event
    // alone, without the ordinary press and release that would come before it from a real mouse.
    SurfaceDriver::click(*surface, QPointF(10, 20), 2);
    ASSERT_EQ(recorder.mice.size(), 1);
    EXPECT_EQ(recorder.mice[0].type, QEvent::MouseButtonDblClick);
    EXPECT_EQ(recorder.mice[0].button, Qt::LeftButton);
    EXPECT_EQ(recorder.mice[0].position, QPointF(10, surface->height() - 20));
}

TEST(SurfaceDriver, the_test_surface_covers_the_screen_at_the_origin_over_a_blank_picture) {
    const auto surface = SurfaceDriver::testSurface();
    ASSERT_NE(surface, nullptr);
    // The position is fixed at the origin and the size alone comes from the screen, so this holds
    // on a screen whose frame starts elsewhere.
    EXPECT_EQ(surface->geometry(),
              QRect(QPoint(0, 0), ScreenSpace::frame(surface->captureScreen()).size().toSize()));
    EXPECT_FALSE(surface->isVisible());
    EXPECT_EQ(surface->backdrop().size(), QSize(2, 2));
    EXPECT_EQ(surface->backdrop().pixelColor(1, 1), QColor(Qt::white));
}

// Pixels are read y-up: the top row of a picture is at the height, the bottom row at zero; a
// picture drawn at two pixels a point is read at twice the point.
TEST(SurfaceDriver, pixels_are_read_from_the_bottom_up_at_the_pictures_scale) {
    QImage picture(8, 6, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    picture.setPixelColor(3, 0, Qt::red);  // top
    picture.setPixelColor(3, 5, Qt::blue); // bottom
    // Height 5.5 in a picture 6 high is 0.5 from the top, which is row 0; height 0.5 is 5.5 from
    // the top, which is row 5. Height 0.0 would be row 6, one past the last, so the bottom edge
    // yields an invalid colour, as do a height of 7.0 and column 8.
    EXPECT_EQ(SurfaceDriver::pixel(picture, QPointF(3.5, 5.5)), QColor(Qt::red));
    EXPECT_EQ(SurfaceDriver::pixel(picture, QPointF(3.5, 0.5)), QColor(Qt::blue));
    EXPECT_FALSE(SurfaceDriver::pixel(picture, QPointF(3.5, 0.0)).isValid()); // the bottom edge
    EXPECT_FALSE(SurfaceDriver::pixel(picture, QPointF(3.5, 7.0)).isValid());
    EXPECT_FALSE(SurfaceDriver::pixel(picture, QPointF(8.0, 1.0)).isValid());
    picture.setDevicePixelRatio(2); // 4 × 3 points
    // The same 8 × 6 pixels now measure 4 × 3 points. Point 1.5 across is column 3; height 2.9 is
    // 0.1 from the top, or 0.2 pixels, still row 0; height 0.1 is 5.8 pixels down, which is row 5.
    EXPECT_EQ(SurfaceDriver::pixel(picture, QPointF(1.5, 2.9)), QColor(Qt::red));
    EXPECT_EQ(SurfaceDriver::pixel(picture, QPointF(1.5, 0.1)), QColor(Qt::blue));
}

} // namespace
} // namespace quillane
