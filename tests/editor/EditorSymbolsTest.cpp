#include "EditorWindowFixture.h"

#include "editor/EditorInk.h"
#include "editor/EditorSymbols.h"
#include "editor/ToolChip.h"
#include "uikit/SvgMask.h"

#include <QPainter>
#include <QSet>

namespace quillane::test {
namespace {

// What a symbol left on a clear 16 × 16 square: the pixels it covers, and how many of them are
// not the tint (colour apart, or more opaque than the tint).
struct Drawn {
    QImage image;
    bool answered = false;
    int covered = 0;
    int offTint = 0;
};

Drawn draw(const QString& name, const QColor& tint, double pixelRatio) {
    QImage image(QSize(16, 16) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    Drawn drawn;
    {
        QPainter painter(&image);
        drawn.answered = EditorSymbols::paint(painter, name, QRectF(0, 0, 16, 16), tint);
    }
    drawn.image = image;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            ++drawn.covered;
            // Faint edge pixels lose their colour's precision when premultiplied: only the
            // half-covered and denser are held to the tint's colour.
            const bool colourApart =
                pixel.alpha() >= 128 && (std::abs(pixel.red() - tint.red()) > 2 ||
                                         std::abs(pixel.green() - tint.green()) > 2 ||
                                         std::abs(pixel.blue() - tint.blue()) > 2);
            if (colourApart || pixel.alpha() > tint.alpha() + 1)
                ++drawn.offTint;
        }
    return drawn;
}

// Every symbol a chip of the window shows (the toolbar's and the style drawer's) and the one the
// copy and write-back chips flash is known, and draws in the tint asked for, at 1× and 2×.
TEST_F(EditorWindowTest, every_symbol_the_window_asks_for_draws_in_its_tint) {
    QSet<QString> asked{QStringLiteral("checkmark")};
    for (const ToolChip* chip : controller->window()->findChildren<ToolChip*>())
        asked.insert(chip->symbol());
    // Undo, redo, copy, write back, zoom out and in, the twelve tools, fill, bold and italic.
    EXPECT_EQ(asked.size(), 22);
    // The tints a chip draws in (ToolChip::paintEvent).
    const struct {
        const char* what;
        QColor tint;
    } tints[] = {
        {"the light label", EditorInk::label(false)},
        {"the dark label", EditorInk::label(true)},
        {"the light disabled label", EditorInk::label(false, 0.32)},
        {"clay, picked", EditorInk::clay()},
    };
    for (const QString& name : asked) {
        EXPECT_TRUE(EditorSymbols::knows(name)) << name.toStdString();
        for (const auto& tint : tints)
            for (double ratio : {1.0, 2.0}) {
                const Drawn drawn = draw(name, tint.tint, ratio);
                const std::string which = name.toStdString() + " in " + tint.what + " at " +
                                          std::to_string(int(ratio)) + "x";
                EXPECT_TRUE(drawn.answered) << which;
                EXPECT_GT(drawn.covered, 12 * ratio * ratio) << which << " draws next to nothing";
                EXPECT_EQ(drawn.offTint, 0) << which;
            }
        // On a 2× screen the SVG is drawn at 32 pixels, as sharp as at 16 on a 1× one (not a
        // 16-pixel picture scaled up).
        const QColor tint = EditorInk::label(false);
        QImage sharp = SvgMask::tinted(
            SvgMask::render(QStringLiteral(":/editor/symbols/%1.svg").arg(name), 32), tint);
        sharp.setDevicePixelRatio(2);
        EXPECT_EQ(draw(name, tint, 2).image, sharp) << name.toStdString();
    }
}

TEST(EditorSymbols, an_unknown_name_draws_nothing) {
    for (const QString& name :
         {QStringLiteral("no.such.symbol"), QString(), QStringLiteral("../icons/xmark")}) {
        EXPECT_FALSE(EditorSymbols::knows(name)) << name.toStdString();
        const Drawn drawn = draw(name, Qt::red, 1);
        EXPECT_FALSE(drawn.answered) << name.toStdString();
        EXPECT_EQ(drawn.covered, 0) << name.toStdString();
    }
}

} // namespace
} // namespace quillane::test

namespace quillane {
namespace {

// "The label colour at 0.14 alpha" is the label's ink at that alpha, not its 0.85 times that.
TEST(EditorInkAlpha, faint_inks_carry_the_alpha_they_are_given) {
    for (const bool dark : {false, true}) {
        EXPECT_NEAR(EditorInk::ring(dark).alphaF(), 0.14, 0.002);
        EXPECT_NEAR(EditorInk::tray(dark).alphaF(), dark ? 0.07 : 0.045, 0.002);
        EXPECT_NEAR(EditorInk::label(dark, 0.32).alphaF(), 0.32, 0.002);
        EXPECT_EQ(EditorInk::label(dark, 0.32).rgb(), EditorInk::label(dark).rgb());
    }
}

} // namespace
} // namespace quillane
