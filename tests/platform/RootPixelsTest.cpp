// Pixels read off the root window through shared memory, checked against the X server's plain
// reply for the same rectangle.
#include "platform/RootPixels.h"
#include "support/X11Peer.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using namespace quillane;
using quillane::test::waitUntil;

namespace {

xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The same pixels asked for the plain way, which copies them through the connection.
QImage plainRead(const QRect& pixels) {
    xcb_connection_t* c = connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(pixels.x()),
                                          int16_t(pixels.y()), uint16_t(pixels.width()),
                                          uint16_t(pixels.height()), ~0u),
                            nullptr),
        &std::free);
    if (!reply)
        return {};
    return QImage(xcb_get_image_data(reply.get()), pixels.width(), pixels.height(), pixels.width() * 4,
                  QImage::Format_RGB32)
        .copy();
}

// A window whose every pixel differs from its neighbours: red grows along x, green along y,
// blue with both, so a picture read a pixel off, or with the wrong stride, cannot match.
class PatternWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override {
        QImage pattern(size(), QImage::Format_RGB32);
        for (int y = 0; y < pattern.height(); ++y)
            for (int x = 0; x < pattern.width(); ++x)
                pattern.setPixel(x, y, qRgb(x % 251, y % 241, (x * 7 + y * 13) % 239));
        QPainter(this).drawImage(0, 0, pattern);
    }
};

// Segments made by this process of exactly `bytes`, as the kernel lists them once the server
// has handled everything asked of it.
int ourSegmentsOfSize(qsizetype bytes) {
    xcb_connection_t* c = connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    QFile list(QStringLiteral("/proc/sysvipc/shm"));
    if (!list.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    list.readLine(); // the heading
    for (QByteArray line = list.readLine(); !line.isEmpty(); line = list.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // key shmid perms size cpid lpid nattch …
        if (fields.size() > 4 && fields[3].toLongLong() == bytes && fields[4] == pid)
            ++count;
    }
    return count;
}

class RootPixelsOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
        window.setFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        window.setGeometry(placed);
        window.show();
        // Shown and drawn: the plain read finds the pattern where the window is.
        const QImage expected = patternAt(QRect(QPoint(0, 0), placed.size()));
        ASSERT_TRUE(waitUntil([&] { return plainRead(placed) == expected; })) << "the pattern window never showed";
    }

    static QImage patternAt(const QRect& within) {
        QImage pattern(within.size(), QImage::Format_RGB32);
        for (int y = 0; y < within.height(); ++y)
            for (int x = 0; x < within.width(); ++x) {
                const int px = x + within.x(), py = y + within.y();
                pattern.setPixel(x, y, qRgb(px % 251, py % 241, (px * 7 + py * 13) % 239));
            }
        return pattern;
    }

    test::X11Lock lock;
    const QRect placed{301, 157, 263, 181};
    PatternWindow window;
};

} // namespace

TEST_F(RootPixelsOnX11, ReadsWhatThePlainReadReads) {
    struct Case {
        const char* what;
        QRect pixels;
    };
    const Case cases[] = {
        {"the whole window", placed},
        {"odd corner and odd size inside it", QRect(placed.x() + 17, placed.y() + 9, 101, 37)},
        {"one pixel", QRect(placed.x() + 5, placed.y() + 3, 1, 1)},
        {"across its edge", QRect(placed.x() - 20, placed.y() - 10, 90, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QImage> read = RootPixels::read(c.pixels);
        ASSERT_TRUE(read) << "the server shares no memory with the tests";
        EXPECT_EQ(read->size(), c.pixels.size());
        EXPECT_EQ(read->format(), QImage::Format_RGB32);
        EXPECT_EQ(*read, plainRead(c.pixels));
    }
    const QRect inside(placed.x() + 17, placed.y() + 9, 101, 37);
    EXPECT_EQ(*RootPixels::read(inside), patternAt(inside.translated(-placed.topLeft())));
}

TEST_F(RootPixelsOnX11, ReadsNothingOffTheRootWindow) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection())).data;
    const int width = screen->width_in_pixels, height = screen->height_in_pixels;
    const QRect outside[] = {
        QRect(),
        QRect(-1, 0, 10, 10),
        QRect(0, -1, 10, 10),
        QRect(width - 5, 0, 10, 10),
        QRect(0, height - 5, 10, 10),
        QRect(width, height, 1, 1),
    };
    for (const QRect& pixels : outside) {
        SCOPED_TRACE(testing::Message() << pixels.x() << "," << pixels.y() << " " << pixels.width() << "x"
                                        << pixels.height());
        EXPECT_FALSE(RootPixels::read(pixels));
    }
    // The server is still answering: nothing asked of it went wrong for good.
    EXPECT_TRUE(RootPixels::read(QRect(width - 10, height - 10, 10, 10)));
}

// The picture lives in the segment: it stays whole after the reader is done and through
// copies of it. Once the last copy is gone the segment is kept for the next read of the same
// size, which must show the screen as it is then, not as it was.
TEST_F(RootPixelsOnX11, ThePictureOwnsItsSegmentAndTheNextReadTakesItOver) {
    const QRect pixels(placed.x() + 3, placed.y() + 2, 37, 23);
    const qsizetype bytes = qsizetype(pixels.width()) * pixels.height() * 4;
    RootPixels::releaseSpare();
    ASSERT_EQ(ourSegmentsOfSize(bytes), 0);
    {
        QImage kept;
        {
            std::optional<QImage> read = RootPixels::read(pixels);
            ASSERT_TRUE(read);
            kept = *read;
            EXPECT_EQ(ourSegmentsOfSize(bytes), 1);
        }
        window.hide();
        QTest::qWait(100);
        EXPECT_EQ(kept, patternAt(pixels.translated(-placed.topLeft())));
        for (int i = 0; i < 5; ++i)
            RootPixels::read(pixels);
        EXPECT_EQ(ourSegmentsOfSize(bytes), 2) << "the picture's and one kept for the next read";
    }
    EXPECT_EQ(ourSegmentsOfSize(bytes), 1);

    // The window is gone: what lies there now is read into a segment taken over.
    const QImage beneath = plainRead(pixels);
    ASSERT_NE(beneath, patternAt(pixels.translated(-placed.topLeft())));
    {
        const std::optional<QImage> again = RootPixels::read(pixels);
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, beneath);
        EXPECT_EQ(ourSegmentsOfSize(bytes), 1) << "a second segment was made";
        const std::optional<QImage> other = RootPixels::read(pixels.adjusted(0, 0, 1, 0));
        ASSERT_TRUE(other);
        EXPECT_NE(other->constBits(), again->constBits());
    }
    RootPixels::releaseSpare();
    EXPECT_EQ(ourSegmentsOfSize(bytes), 0);
}
