#include "platform/PictureTurning.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

using namespace quillane;

namespace {

constexpr QRgb glare = 0xffff00ffu; // what lies around the picture in memory

// A 40 × 30 picture of soft and sharp edges, lying inside a larger block of memory whose
// other pixels glare: a sample taken beyond the picture's edges would show them.
struct Framed {
    std::vector<quint32> memory = std::vector<quint32>(60 * 50, glare);
    QImage picture{reinterpret_cast<uchar*>(memory.data() + 10 * 60 + 10), 40, 30, 60 * 4,
                   QImage::Format_ARGB32_Premultiplied};
    Framed() {
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(20, 30, 40), 2));
        painter.setBrush(QColor(240, 200, 90, 200));
        painter.drawRoundedRect(QRectF(2.5, 3, 35, 24), 5, 5);
        painter.fillRect(QRect(12, 10, 9, 7), QColor(200, 30, 60));
    }
};

// What turning means, weighed in real numbers: the four pixels around each target pixel's
// centre in the picture, transparent black beyond its edges.
QRgb expected(const QImage& picture, const QTransform& toPicture, QPoint target, double opacity) {
    const QPointF at = toPicture.map(QPointF(target) + QPointF(0.5, 0.5)) - QPointF(0.5, 0.5);
    const int x = int(std::floor(at.x())), y = int(std::floor(at.y()));
    const double fx = at.x() - x, fy = at.y() - y;
    const auto pixel = [&](int px, int py) -> QRgb {
        return px < 0 || py < 0 || px >= picture.width() || py >= picture.height()
                   ? 0
                   : reinterpret_cast<const QRgb*>(picture.constScanLine(py))[px];
    };
    QRgb result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto channel = [shift](QRgb p) { return double((p >> shift) & 0xff); };
        const double value = (channel(pixel(x, y)) * (1 - fx) + channel(pixel(x + 1, y)) * fx) * (1 - fy) +
                             (channel(pixel(x, y + 1)) * (1 - fx) + channel(pixel(x + 1, y + 1)) * fx) * fy;
        result |= QRgb(std::lround(value * opacity)) << shift;
    }
    return result;
}

int largestChannelDifference(QRgb a, QRgb b) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(largest, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return largest;
}

struct Case {
    const char* name;
    QTransform placed; // picture → target
    double opacity;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class PictureTurningTest : public ::testing::TestWithParam<Case> {};

} // namespace

// Every target pixel, inside the picture, along its edges and beyond them, is the weighing of
// the four pixels around it, to within the rounding of fixed point; nothing of the memory
// around the picture shows.
TEST_P(PictureTurningTest, EachPixelWeighsTheFourAroundIt) {
    const Framed framed;
    const QTransform toPicture = GetParam().placed.inverted();
    const QRect area = GetParam().placed.mapRect(QRectF(framed.picture.rect())).toAlignedRect().adjusted(-3, -3, 3, 3);
    QImage target(area.size(), QImage::Format_ARGB32_Premultiplied);
    target.fill(glare);
    PictureTurning::turn(framed.picture, toPicture, area, GetParam().opacity, target.bits(),
                         target.bytesPerLine());
    int largest = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            largest = std::max(largest, largestChannelDifference(
                                            target.pixel(x, y),
                                            expected(framed.picture, toPicture,
                                                     area.topLeft() + QPoint(x, y), GetParam().opacity)));
    EXPECT_LE(largest, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, PictureTurningTest,
    ::testing::Values(Case{"swung_a_little", QTransform().translate(50, 5).rotate(3.4), 1},
                      Case{"swung_far_and_faded", QTransform().translate(40, -8).rotate(16), 0.55},
                      Case{"swung_back", QTransform().translate(20, 30).rotate(-11), 1},
                      Case{"upside_down", QTransform().translate(60, 40).rotate(180), 1},
                      Case{"turned_and_halved", QTransform().translate(7, 9).rotate(8).scale(0.5, 0.5), 1},
                      Case{"moved_by_parts_of_a_pixel", QTransform::fromTranslate(10.5, 3.25), 0.3}),
    [](const auto& info) { return std::string(info.param.name); });

// Laid on whole pixels, unturned, the picture comes out as it is.
TEST(PictureTurning, UnturnedOnWholePixelsIsThePictureItself) {
    const Framed framed;
    const QRect area(5, 7, 40, 30);
    QImage target(area.size(), QImage::Format_ARGB32_Premultiplied);
    PictureTurning::turn(framed.picture, QTransform::fromTranslate(-5, -7), area, 1, target.bits(),
                         target.bytesPerLine());
    EXPECT_EQ(target, framed.picture.copy());
}
