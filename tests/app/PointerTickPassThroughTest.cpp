/*
 * Checks point by point where PassThrough takes a click and where it ignores it. The fixture holds
 * the rectangles, rects() bundles them as they stand at the moment of the call, and ignoresAt()
 * asks one PassThrough kept for the whole test, so the order of calls matters once the pointer has
 * been on the pager. The last two tests hold inputRegion() to the same answers.
 */
#include "app/PassThrough.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

// Two cards, the rope marks and the pager, as a line view might report them.
class PointerTickPassThroughTest : public ::testing::Test {
protected:
    QHash<QUuid, QRectF> cards{{QUuid::createUuid(), QRectF(100, 20, 160, 180)},
                               {QUuid::createUuid(), QRectF(300, 20, 160, 180)}};
    QRectF marks{900, 10, 53, 24};
    QRectF pager{600, 180, 200, 20};
    std::optional<QRectF> search;
    PassThrough passThrough;

    PassThrough::Rects rects() const { return {cards, marks, pager, search}; }
    bool ignoresAt(qreal x, qreal y) { return passThrough.ignoresAt(QPointF(x, y), rects()); }
};

// Grown edges include the near side and leave out the far one: the first card spans x 100 to 260,
// so with 4 added 96 is in and 264 is out. The marks grow by 3: y 10 - 3 = 7 is in, 6 is out.
TEST_F(PointerTickPassThroughTest, OnlyTheGrownCardsMarksAndPagerTakeClicks) {
    const struct {
        const char* where;
        QPointF point;
        bool ignores;
    } cases[] = {
        {"on a card", {150, 100}, false},
        {"4 left of a card", {96, 100}, false},
        {"just beyond 4 left of a card", {95.9, 100}, true},
        {"right edge of a card grown by 4 is out", {264, 100}, true},
        {"between the cards", {280, 100}, true},
        {"on the rope above the cards", {500, 8}, true},
        {"3 above the marks", {920, 7}, false},
        {"4 above the marks", {920, 6}, true},
        {"3 below the pager", {700, 202.9}, false},
        {"the empty part of the panel", {1500, 100}, true},
    };
    for (const auto& c : cases) {
        // A hit on the pager widens its margin for later calls, so each row gets its own
        // PassThrough.
        PassThrough fresh;
        EXPECT_EQ(fresh.ignoresAt(c.point, rects()), c.ignores) << c.where;
    }
}

TEST_F(PointerTickPassThroughTest, OnceOnThePagerThePointerMayStray16BeforeItLetsGo) {
    EXPECT_TRUE(ignoresAt(700, 210)) << "10 below the pager, not on it yet";
    EXPECT_FALSE(ignoresAt(700, 190));
    EXPECT_TRUE(passThrough.pointerOnPill());
    EXPECT_FALSE(ignoresAt(700, 210));
    EXPECT_FALSE(ignoresAt(700, 215.9));
    // The pager ends at y 200, so 200 + 16 = 216 is already out.
    EXPECT_TRUE(ignoresAt(700, 216));
    EXPECT_FALSE(passThrough.pointerOnPill());
    EXPECT_TRUE(ignoresAt(700, 210)) << "let go: back to the narrow margin";
}

TEST_F(PointerTickPassThroughTest, TheOpenSearchFieldLetsClicksThroughToTheSearchWindow) {
    // Lies wholly inside the first card, so a click ignored here is the field's doing.
    search = QRectF(120, 150, 120, 24);
    EXPECT_TRUE(ignoresAt(130, 160)) << "over a card, but on the field";
    EXPECT_TRUE(ignoresAt(119, 149)) << "2 around the field";
    EXPECT_FALSE(ignoresAt(130, 100));
    search = QRectF();
    EXPECT_FALSE(ignoresAt(130, 160)) << "a zero field is no field";
}

TEST_F(PointerTickPassThroughTest, PiecesTheViewDoesNotShowTakeNoClicksAtTheCorner) {
    // A null rectangle sits at (0, 0); grown by 3 like a shown piece it would catch (2, 2).
    marks = QRectF();
    pager = QRectF();
    EXPECT_TRUE(ignoresAt(0, 0));
    EXPECT_TRUE(ignoresAt(2, 2));
    EXPECT_TRUE(passThrough.inputRegion(rects()).intersected(QRect(-5, -5, 10, 10)).isEmpty());
}

TEST_F(PointerTickPassThroughTest, TheInputRegionAgreesWithTheClickDecision) {
    search = QRectF(620, 40, 100, 20);
    // Taken before any pointer call, so it has the narrow pager margin, as the new PassThrough at
    // each grid point does.
    const QRegion region = passThrough.inputRegion(rects());
    for (int y = 0; y < 260; y += 3)
        for (int x = 0; x < 1000; x += 3)
            ASSERT_EQ(region.contains(QPoint(x, y)), !PassThrough().ignoresAt(QPointF(x, y), rects()))
                << x << "," << y;
}

TEST_F(PointerTickPassThroughTest, TheInputRegionWidensThePagerWhileThePointerIsOnIt) {
    EXPECT_FALSE(passThrough.inputRegion(rects()).contains(QPoint(700, 210)));
    // Called for what it remembers, not for its answer: y 210 is 10 below the pager, beyond 3 but
    // within 16.
    ignoresAt(700, 190);
    EXPECT_TRUE(passThrough.inputRegion(rects()).contains(QPoint(700, 210)));
}

} // namespace
} // namespace quillane
