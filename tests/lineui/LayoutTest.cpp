/*
 * Pins down the geometry Layout gives the line, from plain widths, deck names and card counts,
 * with no widget made. The tests run from the rope's curve to the cards hung on it, then to the
 * hint, marks and pager placed off the rope's middle, and last to the depths and the offset that
 * hides the line. The later numbers build on the earlier ones, so a change to the sag moves card
 * tops, hint and pager together. The two builders at the top make cards just complete enough for
 * the depth and emptiness checks.
 */
#include "lineui/Layout.h"

#include "core/PayloadCard.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>

using namespace quillane;

namespace {

// Wide enough for expected values written to three decimals, such as 27.716.
constexpr double tolerance = 1e-3;

Tolped pictureCard(QSize thumb) {
    Tolped card;
    card.payload = Payload::image(QUrl::fromLocalFile(QStringLiteral("/tmp/picture.png")));
    // A zero size gives a null QImage, but the pointer to it is still set, so that case differs
    // from a card without a thumbnail.
    card.thumb = std::make_shared<const QImage>(QImage(thumb, QImage::Format_RGB32));
    return card;
}

Tolped textCard(bool falling = false) {
    Tolped card;
    card.payload = Payload::text(QStringLiteral("hello"));
    card.falling = falling;
    return card;
}

} // namespace

// The expected sag is 0.018 of the width: 1000 gives 18, while 1667 would give 30.006 and stops at
// 30. A negative width yields a negative sag, yet the middle of the rope stays at 10.
TEST(LayoutTest, RopeSagsWithTheWidthUpToThirtyPoints) {
    const struct {
        double width, sag, midY;
    } cases[] = {
        {0, 0, 10}, {-50, -0.9, 10}, {150, 2.7, 12.7}, {1000, 18, 28},
        {1512, 27.216, 37.216}, {1667, 30, 40}, {1920, 30, 40},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Layout::ropeSag(c.width), c.sag, tolerance) << c.width;
        EXPECT_NEAR(Layout::ropeMidY(c.width), c.midY, tolerance) << c.width;
    }
    // The rope rises back to 10 at both edges of the view.
    EXPECT_NEAR(Layout::ropeY(0, 1000), 10, tolerance);
    EXPECT_NEAR(Layout::ropeY(1000, 1000), 10, tolerance);
}

// The numbers fit one card plus as many whole slots as go into the width less 200, with a slot of
// 188 on the clipboard and 240 for notes. At 1512 that is 1312 / 188 = 6.98, so 6 + 1 = 7 cards. A
// view too narrow for a slot, even of width 0, still gets one card.
TEST(LayoutTest, PageSizeFollowsTheSlotOfEachDeck) {
    const struct {
        Line::Deck deck;
        double width;
        int cards;
    } cases[] = {
        {Line::Deck::clipboard, 150, 1}, {Line::Deck::clipboard, 200, 1}, {Line::Deck::clipboard, 0, 1},
        {Line::Deck::clipboard, 1000, 5}, {Line::Deck::clipboard, 1512, 7}, {Line::Deck::clipboard, 1920, 10},
        {Line::Deck::notes, 1000, 4},     {Line::Deck::notes, 1512, 6},     {Line::Deck::notes, 1920, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Layout::pageSize(c.deck, c.width), c.cards) << int(c.deck) << " " << c.width;
}

// Seven cards at 1512 start three slots left of the middle: 756 - 3 * 188 = 192. An even count
// straddles the middle, so eight at 1920 start at 960 - 3.5 * 188 = 302.
TEST(LayoutTest, CardsHangCentredOnTheRope) {
    const struct {
        Line::Deck deck;
        double width;
        int count;
        QList<double> xs;
    } cases[] = {
        {Line::Deck::clipboard, 150, 1, {75}},
        {Line::Deck::clipboard, 200, 1, {100}},
        {Line::Deck::clipboard, 1000, 5, {124, 312, 500, 688, 876}},
        {Line::Deck::clipboard, 1512, 7, {192, 380, 568, 756, 944, 1132, 1320}},
        {Line::Deck::clipboard, 1920, 8, {302, 490, 678, 866, 1054, 1242, 1430, 1618}},
        {Line::Deck::notes, 1512, 6, {156, 396, 636, 876, 1116, 1356}},
        {Line::Deck::notes, 1920, 1, {960}},
        // More cards than the width holds: the spacing shrinks to fit W − 200.
        {Line::Deck::clipboard, 300, 3, {100, 150, 200}},
    };
    for (const auto& c : cases) {
        const QList<double> xs = Layout::cardXs(c.deck, c.width, c.count);
        // Stops the test on a wrong count, because the loop below indexes the expected list by the
        // size of the computed one.
        ASSERT_EQ(xs.size(), c.xs.size()) << c.width;
        for (qsizetype i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.xs[i], tolerance) << c.width << " card " << i;
    }
}

// The top follows the rope, 9.5 above it, so the middle card starts at 37.216 - 9.5 = 27.716. The
// bottom is the same for each card, which makes frames near the edges taller than those in the
// middle.
TEST(LayoutTest, CardFramesStartAboveTheRopeAndEndAtTheDeckDepth) {
    const double tops[] = {12.569, 20.984, 26.033, 27.716, 26.033, 20.984, 12.569};
    const QList<double> xs = Layout::cardXs(Line::Deck::clipboard, 1512, 7);
    for (int i = 0; i < 7; ++i) {
        const QRectF frame = Layout::cardFrame(Line::Deck::clipboard, 1512, xs[i]);
        EXPECT_NEAR(frame.top(), tops[i], tolerance) << i;
        EXPECT_NEAR(frame.bottom(), 200.5, tolerance) << i;
        EXPECT_NEAR(frame.width(), 170, tolerance);
        EXPECT_NEAR(frame.center().x(), xs[i], tolerance);
    }
    const QRectF note = Layout::cardFrame(Line::Deck::notes, 1512, 156);
    EXPECT_NEAR(note.bottom(), 334.5, tolerance);
    EXPECT_NEAR(note.width(), 230, tolerance);
}

// All three hang off the rope's middle: the hint 34 below it, the marks 24 above it but no higher
// than 8, the pager 39.5 plus the pill depth below it. At 1000 the middle is 28, so the marks
// would land on 4 and are held at 8.
TEST(LayoutTest, HintMarksAndPagerSitUnderTheMiddleOfTheRope) {
    const struct {
        double width, pill;
        QPointF hint, marks, pager;
    } cases[] = {
        {1512, 0, {756, 71.216}, {756, 13.216}, {756, 76.716}},
        {1512, 112, {756, 71.216}, {756, 13.216}, {756, 188.716}},
        {1920, 244, {960, 74}, {960, 16}, {960, 323.5}},
        {1000, 0, {500, 62}, {500, 8}, {500, 67.5}},
        {0, 100, {0, 44}, {0, 8}, {0, 149.5}},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Layout::hintCentre(c.width).y(), c.hint.y(), tolerance) << c.width;
        EXPECT_NEAR(Layout::hintCentre(c.width).x(), c.hint.x(), tolerance) << c.width;
        EXPECT_NEAR(Layout::marksCentre(c.width).y(), c.marks.y(), tolerance) << c.width;
        EXPECT_NEAR(Layout::pagerCentre(c.width, c.pill).y(), c.pager.y(), tolerance) << c.width;
    }
}

// The cap of 244 applies to notes alone; the same 300 passes unchanged on the clipboard deck. No
// cards give a depth of 0.
TEST(LayoutTest, PillDepthIsTheDeepestCardCappedOnTheNotesDeck) {
    EXPECT_EQ(Layout::pillDepth(Line::Deck::clipboard, {}), 0);
    EXPECT_EQ(Layout::pillDepth(Line::Deck::clipboard, {112, 86, 300}), 300);
    EXPECT_EQ(Layout::pillDepth(Line::Deck::notes, {112, 300}), 244);
    EXPECT_EQ(Layout::pillDepth(Line::Deck::notes, {78, 112}), 112);
}

// A wide picture makes a shallower card than text does, 86 against 112. Tiny and zero-sized
// thumbnails come out at 112 too, so a size with no usable proportions must still give a finite
// depth.
TEST(LayoutTest, CardDepthComesFromTheCardsOuterSize) {
    EXPECT_NEAR(Layout::cardDepth(pictureCard({1000, 500})), 86, tolerance);
    EXPECT_NEAR(Layout::cardDepth(pictureCard({10, 10})), 112, tolerance);
    EXPECT_NEAR(Layout::cardDepth(pictureCard({0, 0})), 112, tolerance);
    EXPECT_NEAR(Layout::cardDepth(textCard()), 112, tolerance);
}

// A deck without cards counts as empty as well, and a single card that is not falling is enough to
// make it non-empty.
TEST(LayoutTest, ADeckIsEmptyWhenAllItsCardsAreFalling) {
    EXPECT_TRUE(Layout::deckEmpty({}));
    EXPECT_TRUE(Layout::deckEmpty({textCard(true), textCard(true)}));
    EXPECT_FALSE(Layout::deckEmpty({textCard(true), textCard(false)}));
}

// Both offsets lie 12 beyond the view heights the fixture uses: 210 + 12 and 344 + 12.
TEST(LayoutTest, HidingLiftsTheLineAboveItsDepth) {
    EXPECT_EQ(Layout::hiddenOffset(Line::Deck::clipboard), -222);
    EXPECT_EQ(Layout::hiddenOffset(Line::Deck::notes), -356);
}
