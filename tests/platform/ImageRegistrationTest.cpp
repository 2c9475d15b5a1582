// FFTW is in memory only while some registration has compared pictures: it leaves with the
// last one, and the next registration opens it again and still finds the move.
#include "platform/ImageRegistration.h"

#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <memory>

using namespace quillane;

namespace {

bool fftwMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libfftw3f");
}

// Bars of text-like ink at seeded places, every row band different.
QImage page(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QRandomGenerator random(11);
    for (int y = 4; y + 9 < height; y += 15)
        for (int x = 6; x < width - 30; x += 70)
            painter.fillRect(QRect(x + int(random.bounded(20)), y, 20 + int(random.bounded(40)), 9), Qt::black);
    return image;
}

constexpr int moved = 23;

// The page and the same page scrolled on by `moved` rows: row r of the second shows row
// r + moved of the first.
struct Scroll {
    QImage before = page(300, 240);
    QImage after = page(300, 240 + moved).copy(0, moved, 300, 240);
};

int strongestShift(ImageRegistration& registration, const Scroll& scroll) {
    const QList<int> shifts = registration.verticalShifts(scroll.before, scroll.after);
    return shifts.isEmpty() ? 0 : shifts.first();
}

} // namespace

TEST(ImageRegistration, FftwLeavesWithTheLastRegistrationAndComesBackForTheNext) {
    const Scroll scroll;
    {
        ImageRegistration first;
        EXPECT_EQ(strongestShift(first, scroll), moved);
        auto second = std::make_unique<ImageRegistration>();
        EXPECT_EQ(strongestShift(*second, scroll), moved);
        ASSERT_TRUE(fftwMapped());
        second.reset();
        EXPECT_TRUE(fftwMapped()) << "closed while a registration still holds plans";
        EXPECT_EQ(strongestShift(first, scroll), moved);
    }
    EXPECT_FALSE(fftwMapped()) << "still in memory after the last registration went";

    ImageRegistration again;
    EXPECT_EQ(strongestShift(again, scroll), moved);
    EXPECT_EQ(again.closestRowShifts(scroll.before, scroll.after, 1, 40).value(0), moved);
    EXPECT_TRUE(fftwMapped());
}

TEST(ImageRegistration, ARegistrationThatNeverComparedLeavesTheModuleAlone) {
    const Scroll scroll;
    ImageRegistration comparing;
    EXPECT_EQ(strongestShift(comparing, scroll), moved);
    { ImageRegistration idle; }
    EXPECT_TRUE(fftwMapped());
    EXPECT_EQ(strongestShift(comparing, scroll), moved);
}
