// The tint swatches: a click chooses the swatch under it, and, read back in pixels in the
// light and the dark appearance, each swatch shows its paper, the "System colour" swatch its
// light and dark halves, and only the chosen one the clay rim.
#include "core/NoteTint.h"
#include "core/VuxTokens.h"
#include "notes/TintSwatches.h"
#include "platform/Appearance.h"
#include "support/ColourAssertions.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillane;
using quillane::test::near;

namespace {

constexpr int scale = 4;
const QColor backdrop(40, 120, 200);

QImage rendered(TintSwatches& swatches) {
    QImage image(swatches.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(backdrop);
    swatches.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

QColor at(const QImage& image, QPointF point) {
    return image.pixelColor(int(point.x() * scale), int(point.y() * scale));
}

QColor blended(const QColor& under, const QColor& over) {
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(under);
    QPainter painter(&pixel);
    painter.fillRect(QRect(0, 0, 1, 1), over);
    painter.end();
    return pixel.pixelColor(0, 0);
}

struct InAppearance {
    explicit InAppearance(bool dark) { Appearance::apply(dark ? Appearance::Choice::dark : Appearance::Choice::light); }
    ~InAppearance() { Appearance::apply(Appearance::Choice::system); }
};

} // namespace

TEST(TintSwatches, a_click_chooses_the_swatch_under_it) {
    std::optional<NoteTint> chosen = NoteTint::red;
    TintSwatches swatches([&] { return chosen; }, [&](std::optional<NoteTint> tint) { chosen = tint; });
    ASSERT_EQ(TintSwatches::choices().size(), 8);
    EXPECT_EQ(swatches.nameOf(0), "System colour");
    EXPECT_EQ(swatches.nameOf(7), "Grey");
    // 16 pt between the system swatch and the cream one, 8 pt between the others.
    EXPECT_EQ(swatches.circleOf(1).left() - swatches.circleOf(0).right(), 16);
    EXPECT_EQ(swatches.circleOf(2).left() - swatches.circleOf(1).right(), 8);
    QTest::mouseClick(&swatches, Qt::LeftButton, {}, swatches.circleOf(0).center().toPoint());
    EXPECT_EQ(chosen, std::nullopt);
    QTest::mouseClick(&swatches, Qt::LeftButton, {}, swatches.circleOf(6).center().toPoint());
    EXPECT_EQ(chosen, NoteTint::blue);
    QTest::mouseClick(&swatches, Qt::LeftButton, {}, (swatches.circleOf(6).bottomRight() + QPointF(3, 3)).toPoint());
    EXPECT_EQ(chosen, NoteTint::blue) << "between swatches nothing is chosen";
}

TEST(TintSwatches, each_swatch_shows_its_paper_and_only_the_chosen_one_wears_clay) {
    struct Case {
        const char* name;
        bool dark;
        std::optional<NoteTint> chosen;
    } cases[] = {
        {"light, no tint", false, std::nullopt},
        {"light, blue", false, NoteTint::blue},
        {"dark, no tint", true, std::nullopt},
        {"dark, grey", true, NoteTint::black},
    };
    for (const Case& c : cases) {
        const InAppearance appearance(c.dark);
        TintSwatches swatches([&] { return c.chosen; }, [](std::optional<NoteTint>) {});
        const QImage image = rendered(swatches);
        const QList<std::optional<NoteTint>> all = TintSwatches::choices();
        QColor faintRim = swatches.palette().color(QPalette::WindowText);
        faintRim.setAlphaF(0.25);
        int clayRims = 0;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QRectF circle = swatches.circleOf(i);
            const std::string where = std::string(c.name) + ", swatch " + swatches.nameOf(i).toStdString();
            if (all[i]) {
                const QColor paper = background(all[i], c.dark);
                EXPECT_TRUE(near(at(image, circle.center()), paper, 1)) << where;
                // The thin rim lies within the circle's outermost 0.75 pt, over the paper.
                if (all[i] != c.chosen)
                    EXPECT_TRUE(near(at(image, {circle.left() + 0.4, circle.center().y()}), blended(paper, faintRim)))
                        << where << ": faint rim";
            } else {
                // Split along the diagonal: light towards the top-left, dark towards the bottom-right.
                EXPECT_TRUE(near(at(image, circle.center() - QPointF(4, 4)), QColor(247, 247, 247), 1)) << where;
                EXPECT_TRUE(near(at(image, circle.center() + QPointF(4, 4)), QColor(36, 36, 36), 1)) << where;
            }
            // A point inside: the 2 pt clay rim covers it, the thin rim does not.
            const bool clay = bool(near(at(image, {circle.left() + 1, circle.center().y()}), Vux::clay(), 2));
            clayRims += clay;
            EXPECT_EQ(clay, all[i] == c.chosen) << where;
            // Outside the circle, within its square: nothing is drawn.
            EXPECT_TRUE(near(at(image, circle.topLeft() + QPointF(0.5, 0.5)), backdrop, 0)) << where;
        }
        EXPECT_EQ(clayRims, 1) << c.name;
    }
}
