/*
 * Drives the show and hide behaviour through ShowHideRig, whose clock and panel the tests control.
 * Most timing tests bring the line down, hold the pointer at a point for some milliseconds with
 * pointerFor(), and then ask isRevealed(). The click tests give the line its rectangles, call
 * tick() with a screen position and read panel.ignores. Later steps build on the pointer's earlier
 * path, so their order within a test matters.
 */
#include "app/ShowHideRig.h"

#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

// Far below the panel on any screen.
QPoint farAway(const ShowHideRig& rig) { return rig.panel.rect.bottomLeft() + QPoint(300, 400); }
QPoint onThePanel(const ShowHideRig& rig) { return rig.panel.rect.center(); }

} // namespace

// The line is still down at 2900 ms and up by 3100 ms. With half a second of grace after the peek,
// that puts the end of the peek itself between 2400 and 2600 ms.
TEST(PointerTick, APeekStaysDownItsTimeThenGoesUpHalfASecondAfter) {
    ShowHideRig rig;
    rig.hangCard("peek");
    rig.showHide->comeDown();
    rig.pointerFor(2900, farAway(rig));
    EXPECT_TRUE(rig.showHide->isRevealed()) << "the peek and then half a second away";
    rig.pointerFor(200, farAway(rig));
    EXPECT_FALSE(rig.showHide->isRevealed());
    EXPECT_TRUE(rig.showHide->isPresent()) << "raised, still wanted and present";
    // isRevealed() has already turned false; the panel itself is checked for having left the
    // screen once another 300 ms have passed.
    rig.clock.advance(300);
    EXPECT_FALSE(rig.panel.onScreen);
}

TEST(PointerTick, APinnedLineWaitsForThePointerToHaveBeenNear) {
    ShowHideRig rig;
    rig.showHide->openPinned();
    // Far longer than a peek and its half second, so it is the pin that holds the line down.
    rig.pointerFor(5000, farAway(rig));
    EXPECT_TRUE(rig.showHide->isRevealed());
    // A short visit is enough to clear the pin; from here the ordinary half second applies.
    rig.pointerFor(100, onThePanel(rig));
    EXPECT_FALSE(rig.showHide->pinned());
    rig.pointerFor(400, farAway(rig));
    EXPECT_TRUE(rig.showHide->isRevealed());
    // 400 + 200 = 600 ms away, past the half second that the 400 alone did not reach.
    rig.pointerFor(200, farAway(rig));
    EXPECT_FALSE(rig.showHide->isRevealed());
}

struct NearCase {
    const char* name;
    int belowPanel; // points below the panel's bottom edge
    bool staysDown;
};

class PointerNearness : public ::testing::TestWithParam<NearCase> {};

TEST_P(PointerNearness, NearMeansUpTo50PointsBelowThePanel) {
    ShowHideRig rig;
    rig.showHide->comeDown();
    rig.clock.advance(3000); // the peek is over
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, and the distances
    // count from there. Keeping x at the centre leaves the vertical distance as the one thing that
    // varies.
    const QPoint at(rig.panel.rect.center().x(), rig.panel.rect.bottom() + GetParam().belowPanel);
    rig.pointerFor(1000, at);
    EXPECT_EQ(rig.showHide->isRevealed(), GetParam().staysDown);
}

INSTANTIATE_TEST_SUITE_P(Edges, PointerNearness,
                         ::testing::Values(NearCase{"inside", -10, true}, NearCase{"49 below", 49, true},
                                           NearCase{"50 below", 50, true},
                                           NearCase{"51 below", 51, false}),
                         [](const auto& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "49 below" becomes "49_below".
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(PointerTick, ALockedOrPressedLineStaysDown) {
    ShowHideRig rig;
    rig.hangCard("held");
    rig.showHide->prop(true);
    // Without this visit the pin could be what keeps the line down, and the lock would go
    // untested.
    rig.pointerFor(100, onThePanel(rig)); // clears the pin
    rig.pointerFor(2000, farAway(rig));
    EXPECT_TRUE(rig.showHide->isRevealed()) << "locked";

    rig.showHide->prop(false);
    // Starts afresh without the lock; the 3000 ms after it outlast the peek, so the press alone
    // has to hold the line.
    rig.showHide->comeDown();
    rig.clock.advance(3000);
    rig.line->setPressedID(rig.line->items().first().id);
    rig.pointerFor(2000, farAway(rig));
    EXPECT_TRUE(rig.showHide->isRevealed()) << "a card is pressed";
    rig.line->setPressedID(std::nullopt);
    // 600 ms exceeds the half second even if the time away starts counting at the release.
    rig.pointerFor(600, farAway(rig));
    EXPECT_FALSE(rig.showHide->isRevealed());
}

struct PassCase {
    const char* name;
    QPoint at; // in the panel's coordinates
    bool takesClicks;
};

class ClickPassThrough : public ::testing::TestWithParam<PassCase> {};

// One card at (400, 20, 188, 150), the marks at (900, 10, 60, 20), the pager at
// (600, 180, 300, 24).
TEST_P(ClickPassThrough, ThePanelTakesClicksOnlyNearWhatTheLineDraws) {
    // The margins show in the rows: the card spans x 400 to 588, so 396 is in and 588 + 4 = 592 is
    // out; the pager ends at y 204, so 204 + 3 = 207 is out.
    ShowHideRig rig;
    const QUuid id = rig.hangCard("card");
    rig.line->setHitRects({{id, QRectF(400, 20, 188, 150)}});
    rig.line->setPlusRect(QRectF(900, 10, 60, 20));
    rig.line->setPagerRect(QRectF(600, 180, 300, 24));
    rig.showHide->comeDown();
    // tick() takes screen coordinates while the rows use the panel's, hence the added corner.
    rig.tick->tick(rig.panel.rect.topLeft() + GetParam().at);
    EXPECT_EQ(!rig.panel.ignores, GetParam().takesClicks);
    EXPECT_EQ(rig.line->panelFrame(), QRectF(rig.panel.rect));
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, ClickPassThrough,
    ::testing::Values(PassCase{"on the card", {450, 100}, true},
                      PassCase{"4 pt left of the card", {396, 100}, true},
                      PassCase{"5 pt left of the card", {395, 100}, false},
                      PassCase{"4 pt right of the card is out", {592, 100}, false},
                      PassCase{"between card and marks", {700, 60}, false},
                      PassCase{"3 pt over the marks", {930, 7}, true},
                      PassCase{"4 pt over the marks", {930, 6}, false},
                      PassCase{"on the pager", {700, 190}, true},
                      PassCase{"3 pt under the pager is out", {700, 207}, false}),
    [](const auto& info) {
        std::string name = info.param.name;
        // The cast matters: std::isalnum is undefined for negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(ClickPassThrough, OnceOnThePagerThePointerMayStray16Points) {
    ShowHideRig rig;
    // The right edge is x 900. On first approach 910 lies beyond the margin of 3; after a hit the
    // limit is 900 + 16 = 916, which takes in 910 but not 920.
    rig.line->setPagerRect(QRectF(600, 180, 300, 24));
    rig.showHide->comeDown();
    const QPoint origin = rig.panel.rect.topLeft();
    rig.tick->tick(origin + QPoint(950, 190));
    EXPECT_TRUE(rig.panel.ignores) << "50 pt off the pager";
    rig.tick->tick(origin + QPoint(910, 190));
    EXPECT_TRUE(rig.panel.ignores) << "10 pt off before reaching it";
    rig.tick->tick(origin + QPoint(700, 190));
    EXPECT_FALSE(rig.panel.ignores);
    rig.tick->tick(origin + QPoint(910, 190));
    EXPECT_FALSE(rig.panel.ignores) << "10 pt off after being on it";
    rig.tick->tick(origin + QPoint(920, 190));
    EXPECT_TRUE(rig.panel.ignores);
}

TEST(ClickPassThrough, AnOpenSearchFieldLetsClicksThroughToItsWindow) {
    ShowHideRig rig;
    const QUuid id = rig.hangCard("card");
    rig.line->setHitRects({{id, QRectF(400, 20, 188, 150)}});
    // The field overlaps the card: (430, 40) is on both and the field wins, while (430, 100) is
    // below the field's end at y 52 and still on the card.
    rig.tick->openSearchField = [] { return QRectF(420, 30, 186, 22); };
    rig.showHide->comeDown();
    rig.tick->tick(rig.panel.rect.topLeft() + QPoint(430, 40));
    EXPECT_TRUE(rig.panel.ignores);
    rig.tick->tick(rig.panel.rect.topLeft() + QPoint(430, 100));
    EXPECT_FALSE(rig.panel.ignores);
}

// No tick runs between the changes, so pagerRoom() has to work from the panel's present width.
// Even at 100 wide it still answers 1, not 0.
TEST(PointerTick, PagerRoomFollowsThePanelWidthAndDeck) {
    ShowHideRig rig;
    rig.panel.rect = QRect(0, 0, 1440, 210);
    EXPECT_EQ(rig.tick->pagerRoom(), 7);
    rig.panel.rect = QRect(0, 0, 300, 210);
    EXPECT_EQ(rig.tick->pagerRoom(), 1);
    rig.panel.rect = QRect(0, 0, 100, 210);
    EXPECT_EQ(rig.tick->pagerRoom(), 1);
}
