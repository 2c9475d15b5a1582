/*
 * Draws a single TolpedView into an off-screen picture and judges it by counting pixels in small
 * areas. Each view is placed first, then draw advances it to a given time, paints it and returns
 * the image. A colour count tells the pin from the metal clip, and an opacity count shows whether
 * the copied flash is there. The pictures are also saved as PNG files, so that a failure can be
 * looked at.
 */
#include "lineui/Narvel.h"
#include "lineui/PinMark.h"
#include "lineui/TolpedView.h"

#include "core/PayloadCard.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// One card drawn alone at rest, hanging from (100, 20) of a 200 × 200 picture.
class CardLookTest : public ::testing::Test {
protected:
    QImage draw(TolpedView& view, double now, const QString& name) {
        // Brings the view to the same moment it is painted at, so the picture does not show an
        // earlier state.
        view.advance(now);
        QImage image(200, 200, QImage::Format_ARGB32);
        // A new QImage holds arbitrary memory. Cleared to transparent, its alpha later tells what
        // was painted.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        view.paint(painter, now, false);
        painter.end();
        // The pictures go to the folder named by the variable, or to the current directory when it
        // is not set. No test depends on whether saving worked.
        const QString folder = qEnvironmentVariable("QUILLANE_TEST_ARTEFACTS", QDir::currentPath());
        QDir().mkpath(folder);
        image.save(folder + QStringLiteral("/card-%1.png").arg(name));
        return image;
    }

    static Tolped card(bool pinned) {
        Tolped item;
        item.payload = Payload::text(QStringLiteral("#ffffff"));
        item.origin = Origin(QStringLiteral("Editor"));
        item.pinned = pinned;
        return item;
    }

    // Counts nearly opaque pixels whose three channels each differ from colour by less than
    // tolerance. QRect's bottom() and right() are the last row and column inside it, hence the <=.
    // The area must lie within the image.
    static int pixelsLike(const QImage& image, QRect area, QColor colour, int tolerance) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() > 200 && std::abs(pixel.red() - colour.red()) < tolerance
                    && std::abs(pixel.green() - colour.green()) < tolerance
                    && std::abs(pixel.blue() - colour.blue()) < tolerance)
                    ++count;
            }
        }
        return count;
    }
};

} // namespace

TEST_F(CardLookTest, ClipsAndPinsHaveTheirSizes) {
    // Checked first, since the sizes below would say little if the artwork had not loaded.
    ASSERT_FALSE(Narvel::art().isNull());
    ASSERT_FALSE(PinMark::art().isNull());
    EXPECT_EQ(Narvel(true).size(), QSizeF(11, 36));
    EXPECT_EQ(Narvel(false).size(), QSizeF(9, 26));
    EXPECT_EQ(PinMark(true).size(), QSizeF(20, 36));
    EXPECT_EQ(PinMark(false).size(), QSizeF(20, 26));
}

TEST_F(CardLookTest, APinnedCardHangsByItsPinAndAnotherByItsMetalClip) {
    TolpedView pinned(card(true), 0);
    pinned.place({100, 20}, 0, std::nullopt);
    TolpedView clipped(card(false), 0);
    clipped.place({100, 20}, 0, std::nullopt);
    const QImage withPin = draw(pinned, 100, QStringLiteral("pinned"));
    const QImage withClip = draw(clipped, 100, QStringLiteral("clipped"));
    // The pin's red head, above the card; the metal clip is grey there.
    const QRect head(90, 20, 20, 12);
    // The tolerance keeps the two apart: this red has green 0x77 = 119, and the clip's grey of 225
    // is 106 away from it, well over 50.
    EXPECT_GT(pixelsLike(withPin, head, QColor(0xd9, 0x77, 0x5a), 50), 20);
    EXPECT_EQ(pixelsLike(withClip, head, QColor(0xd9, 0x77, 0x5a), 50), 0);
    EXPECT_GT(pixelsLike(withClip, head, QColor(225, 225, 225), 40), 5);
}

TEST_F(CardLookTest, TheCopiedFlashShowsUnderTheCardWhileCopied) {
    TolpedView view(card(false), 0);
    view.place({100, 20}, 0, std::nullopt);
    // Time is moved on before cardRect is read, so the area below is measured from the card as it
    // hangs at 100.
    view.advance(100);
    const QRectF card = view.cardRect();
    // From 16 below the card's bottom edge upwards: the flash's capsule.
    const QRect below(int(card.left()), int(card.bottom()) + 2, int(card.width()), 12);
    const QImage before = draw(view, 100, QStringLiteral("not-copied"));
    view.setCopied(true, 100);
    const QImage during = draw(view, 101, QStringLiteral("copied"));
    // Counts by opacity alone, whatever the colour. The threshold of 150 leaves out faint pixels.
    const auto opaque = [&](const QImage& image) {
        int count = 0;
        for (int y = below.top(); y <= below.bottom(); ++y)
            for (int x = below.left(); x <= below.right(); ++x)
                count += image.pixelColor(x, y).alpha() > 150;
        return count;
    };
    EXPECT_EQ(opaque(before), 0);
    EXPECT_GT(opaque(during), 200);
    // Ended at 102 and drawn at 103, so the flash must have gone completely within that one step
    // of time.
    view.setCopied(false, 102);
    EXPECT_EQ(opaque(draw(view, 103, QStringLiteral("copy-over"))), 0);
}
