/*
 * Fixes the numbers of the Vux look: colours, two animations, and the pill button in its states.
 * The pill is checked in stages: the look chosen for a state as plain values, two looks blended
 * part of the way, and finally a pill painted into an image whose pixels are sampled. Exact
 * colours go through expectRgbF, which compares them component by component.
 */
#include "core/VuxPillButtonStyle.h"
#include "core/VuxTokens.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// The bounds are tight enough to reject colours rounded to 8 bits: alpha 0.06 would become 15 /
// 255 = 0.0588. QColor's own 16-bit steps are about 0.000015, so its rounding stays inside them.
void expectRgbF(const QColor& color, double r, double g, double b, double alpha = 1) {
    EXPECT_EQ(color.spec(), QColor::Rgb);
    EXPECT_NEAR(color.redF(), r, 1e-5);
    EXPECT_NEAR(color.greenF(), g, 1e-5);
    EXPECT_NEAR(color.blueF(), b, 1e-5);
    EXPECT_NEAR(color.alphaF(), alpha, 1e-4);
}

TEST(VuxColours, ExactComponents) {
    expectRgbF(Vux::clayInk(), 0.851, 0.467, 0.341);
    expectRgbF(Vux::clay(), 0.851, 0.467, 0.341);
    expectRgbF(Vux::claySoftInk(), 0.914, 0.659, 0.561);
    expectRgbF(Vux::onClayDark(), 0.102, 0.098, 0.094);
    expectRgbF(Vux::onClaySmallInk(), 0.106, 0.098, 0.090);
    expectRgbF(Vux::ground(true), 0.082, 0.082, 0.082);
    expectRgbF(Vux::ground(false), 0.961, 0.961, 0.953);
}

TEST(VuxColours, GroundFollowsTheAppearance) {
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, QColor(20, 20, 24));
    QGuiApplication::setPalette(palette);
    EXPECT_EQ(Vux::ground(), Vux::ground(true));
    palette.setColor(QPalette::Window, QColor(236, 236, 236));
    QGuiApplication::setPalette(palette);
    EXPECT_EQ(Vux::ground(), Vux::ground(false));
}

TEST(VuxAnimations, MicroEasesOutOver70ms) {
    const Vux::Eased& micro = Vux::microAnimation();
    EXPECT_EQ(micro.durationMs(), 70);
    EXPECT_NEAR(micro.curve.valueForProgress(0), 0, 1e-6);
    EXPECT_NEAR(micro.curve.valueForProgress(1), 1, 1e-6);
    // Fast start, slow finish.
    EXPECT_GT(micro.curve.valueForProgress(0.25), 0.35);
    // A straight line would give 0.5 here; the upper bound on the next line keeps the curve from
    // running too far ahead.
    EXPECT_GT(micro.curve.valueForProgress(0.5), 0.65);
    EXPECT_LT(micro.curve.valueForProgress(0.5), 0.8);
}

TEST(VuxAnimations, SlideIsASlightlyBouncySpring) {
    const Vux::Spring& slide = Vux::slideAnimation();
    EXPECT_EQ(slide.response, 0.18);
    EXPECT_EQ(slide.dampingFraction, 0.85);
    EXPECT_EQ(slide.blendDuration, 0);
    EXPECT_EQ(slide.progress(0), 0);
    double peak = 0;
    // Samples each millisecond for the highest point. With damping 0.85, a spring starting at rest
    // overshoots by about 0.6 percent, which lies between the two bounds.
    for (double t = 0; t < 1; t += 0.001)
        peak = std::max(peak, slide.progress(t));
    EXPECT_GT(peak, 1.0);   // under-damped: a small overshoot
    EXPECT_LT(peak, 1.01);
    const double settled = slide.settlingDuration();
    EXPECT_GT(settled, 0.1);
    EXPECT_LT(settled, 0.5);
    // From the settling time on, the spring has to stay within 0.001 of its end for a full second,
    // not just pass through it.
    for (double t = settled; t < settled + 1; t += 0.01)
        EXPECT_NEAR(slide.progress(t), 1, 0.001) << t;
}

struct LookCase {
    bool pressed;
    bool hovering;
    bool dark;
    QColor text;
    QColor fill;   // before alpha
    double fillAlpha;
    double scale;
};

TEST(VuxPill, LookPerState) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // Pressed wins over hovering and over the appearance: the first three rows expect the same
    // clay look. Only unpressed pills switch between black and white ink and between the two fill
    // strengths.
    const QList<LookCase> cases{
        {true, true, false, Vux::clay(), Vux::clay(), 0.1, 0.98},
        {true, false, false, Vux::clay(), Vux::clay(), 0.1, 0.98},
        {true, true, true, Vux::clay(), Vux::clay(), 0.1, 0.98},
        {false, true, false, black, black, 0.06, 1},
        {false, false, false, black, black, 0.03, 1},
        {false, true, true, white, white, 0.06, 1},
        {false, false, true, white, white, 0.03, 1},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pressed " << c.pressed << " hovering " << c.hovering
                                        << " dark " << c.dark);
        const auto look = VuxPillButtonStyle::look(c.pressed, c.hovering, c.dark);
        EXPECT_EQ(look.text, c.text);
        expectRgbF(look.fill, c.fill.redF(), c.fill.greenF(), c.fill.blueF(), c.fillAlpha);
        // Unlike text and fill, the stroke keeps to black or white even while pressed.
        const QColor ink = c.dark ? white : black;
        expectRgbF(look.stroke, ink.redF(), ink.greenF(), ink.blueF(), 0.14);
        EXPECT_EQ(look.scale, c.scale);
    }
}

TEST(VuxPill, ReleasedWhileHoveredReturnsToThePrimaryLook) {
    const auto pressed = VuxPillButtonStyle::look(true, true, false);
    const auto released = VuxPillButtonStyle::look(false, true, false);
    EXPECT_EQ(VuxPillButtonStyle::Look::blended(pressed, released, 0), pressed);
    const auto end = VuxPillButtonStyle::Look::blended(pressed, released, 1);
    EXPECT_EQ(end.scale, 1);
    expectRgbF(end.text, 0, 0, 0);
    expectRgbF(end.fill, 0, 0, 0, 0.06);
    // Halfway lies the mean of both looks: scale (0.98 + 1) / 2 = 0.99 and fill alpha (0.1 + 0.06)
    // / 2 = 0.08.
    const auto half = VuxPillButtonStyle::Look::blended(pressed, released, 0.5);
    EXPECT_NEAR(half.scale, 0.99, 1e-12);
    EXPECT_NEAR(half.fill.alphaF(), 0.08, 1e-3);
}

TEST(VuxPill, SizeIsTheLabelWithPadding) {
    const QSizeF empty = VuxPillButtonStyle::sizeHint(QString());
    // An empty label leaves the padding alone: 24 across, and 8 on top of the font's line height.
    EXPECT_EQ(empty.width(), 24);
    EXPECT_EQ(empty.height(), QFontMetricsF(VuxPillButtonStyle::font()).height() + 8);
    const QFont font = VuxPillButtonStyle::font();
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(font.weight(), QFont::Medium);
    EXPECT_GT(VuxPillButtonStyle::sizeHint(QStringLiteral("Export…")).width(),
              VuxPillButtonStyle::sizeHint(QStringLiteral("OK")).width());
}

class VuxPillPainting : public testing::Test {
protected:
    static constexpr int width = 200;
    static constexpr int height = 40;

    QImage render(bool pressed, bool hovering) {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        VuxPillButtonStyle::paint(painter, QRectF(0, 0, width, height), QStringLiteral("MMMM"), pressed,
                                  hovering, false);
        return image;
    }

    static bool isWhite(QRgb pixel) { return pixel == qRgb(255, 255, 255); }

    // Counts strongly reddish pixels, which here means the label. Clay ink has red 217 and blue
    // 87, 130 apart; the pressed fill at 0.1 over white gives about 251 and 238, just 13 apart,
    // and grey gives 0.
    static int clayishPixels(const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() - c.blue() > 60 && c.red() > c.green())
                    ++count;
            }
        return count;
    }
};

TEST_F(VuxPillPainting, PressedShrinksAboutTheCentreAndInksInClay) {
    const QImage released = render(false, true);
    const QImage pressed = render(true, true);

    // Unpressed, the capsule's fill reaches the rectangle's edge at mid-height.
    EXPECT_FALSE(isWhite(released.pixel(1, height / 2)));
    EXPECT_FALSE(isWhite(released.pixel(width - 2, height / 2)));
    // At 0.98 the 200 pt pill loses 2 pt on each side.
    EXPECT_TRUE(isWhite(pressed.pixel(0, height / 2)));
    EXPECT_TRUE(isWhite(pressed.pixel(width - 1, height / 2)));
    // The shrunk pill is 196 wide and starts at 2, so column 3 is already inside it.
    EXPECT_FALSE(isWhite(pressed.pixel(3, height / 2)));

    EXPECT_EQ(clayishPixels(released), 0);
    EXPECT_GT(clayishPixels(pressed), 20);
}

TEST_F(VuxPillPainting, HoverDarkensTheFill) {
    const QColor hovered = render(false, true).pixelColor(width / 8, 6);
    const QColor resting = render(false, false).pixelColor(width / 8, 6);
    EXPECT_LT(hovered.lightness(), resting.lightness());
    // Black at 0.03 over white leaves 0.97 of 255, about 247; hovering at 0.06 leaves 0.94, about
    // 240. The 1.5 allows for rounding.
    EXPECT_NEAR(resting.red(), 255 * 0.97, 1.5);
    EXPECT_NEAR(hovered.red(), 255 * 0.94, 1.5);
}

} // namespace
