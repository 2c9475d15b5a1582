// A picture's memory, once the picture is let go of, is handed out again for the next that
// fits, so a new card's pictures need no fresh memory; what they showed before must never show
// through, and memory still held by a copy is never handed out.
#include "lineui/SparePictures.h"
#include "lineui/CachedLayer.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <list>

using namespace quillane;

namespace {

constexpr QImage::Format premultiplied = QImage::Format_ARGB32_Premultiplied;

QImage filled(QSize size, QColor colour) {
    QImage picture = SparePictures::take(size, premultiplied);
    picture.fill(colour);
    return picture;
}

} // namespace

TEST(SparePicturesTest, ThePixelsOfAPictureLetGoOfGoToTheNextThatFits) {
    const QSize size(123, 91);
    const uchar* pixels = nullptr;
    {
        const QImage red = filled(size, Qt::red);
        pixels = red.constBits();
    }
    const QImage tiny = SparePictures::take(QSize(20, 20), premultiplied);
    EXPECT_NE(tiny.constBits(), pixels) << "memory far too big handed out for a small picture";
    const QImage again = SparePictures::take(size, QImage::Format_RGB32);
    EXPECT_EQ(again.constBits(), pixels) << "fresh memory instead of the spare";
    EXPECT_EQ(again.size(), size);
    EXPECT_EQ(again.format(), QImage::Format_RGB32);
    EXPECT_NE(SparePictures::take(size, premultiplied).constBits(), pixels) << "handed out twice";
}

TEST(SparePicturesTest, AShareStillHeldKeepsItsPixels) {
    const QSize size(64, 48);
    QImage blue = filled(size, Qt::blue);
    const QImage holder = blue;
    blue = QImage();
    QImage next = filled(size, Qt::green);
    EXPECT_NE(next.constBits(), holder.constBits());
    EXPECT_EQ(holder.pixelColor(10, 10), QColor(Qt::blue))
        << "the holder's pixels were painted over";
}

TEST(SparePicturesTest, OnlyAFewMegabytesAreKept) {
    {
        std::list<QImage> many;
        for (int i = 0; i < 40; ++i)
            many.push_back(filled(QSize(400, 300), Qt::white));
    }
    EXPECT_GT(SparePictures::keptBytes(), 0);
    EXPECT_LE(SparePictures::keptBytes(), 4 * 1024 * 1024);
}

// A layer drawn on memory that showed something else shows only what it paints now.
TEST(SparePicturesTest, ALayerOnSpareMemoryShowsNothingOfItsPast) {
    const QRectF bounds(0, 0, 50, 40);
    const QSize size(100, 80);
    const uchar* pixels = filled(size, Qt::red).constBits();
    CachedLayer layer;
    const QImage& drawn = layer.image(bounds, false, 2.0, [](QPainter& painter, bool) {
        painter.fillRect(QRectF(10, 10, 5, 5), Qt::black);
    });
    ASSERT_EQ(drawn.size(), size);
    ASSERT_EQ(drawn.constBits(), pixels) << "the spare memory was not used";
    EXPECT_EQ(drawn.devicePixelRatio(), 2.0);
    EXPECT_EQ(drawn.pixelColor(1, 1).alpha(), 0) << "the spare's red shows through";
    EXPECT_EQ(drawn.pixelColor(24, 24), QColor(Qt::black));
}

// The kept memory stays while pictures keep coming and goes back once they stop for the rest;
// a picture after that is made on fresh memory as before.
TEST(SparePicturesTest, KeptMemoryGoesAfterARestWithoutPictures) {
    using namespace std::chrono_literals;
    SparePictures::setRest(300ms);
    const QSize size(80, 60);
    filled(size, Qt::red);
    ASSERT_GT(SparePictures::keptBytes(), 0);

    QElapsedTimer busy;
    busy.start();
    int droppedWhileBusy = 0;
    while (busy.elapsed() < 900) {
        QTest::qWait(50);
        droppedWhileBusy += SparePictures::keptBytes() == 0;
        filled(size, Qt::green);
    }
    EXPECT_EQ(droppedWhileBusy, 0) << "let go while pictures were still coming";

    EXPECT_TRUE(QTest::qWaitFor([] { return SparePictures::keptBytes() == 0; }, 3000))
        << "still kept after the rest";
    const QImage fresh = filled(size, Qt::blue);
    EXPECT_EQ(fresh.size(), size);
    EXPECT_EQ(fresh.pixelColor(40, 30), QColor(Qt::blue));
    SparePictures::setRest(SparePictures::defaultRest);
}
