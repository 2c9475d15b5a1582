/*
 * Checks how a line of cards is cut into pages, first as plain arithmetic on offset, count and
 * page size, then through a Line holding ten cards. A page counts as at least one card, and an
 * offset outside the list is pulled back into it. The fixture tests show how these rules meet the
 * line's stored offset, falling cards and the notes deck.
 */
#include "core/LinePaging.h"
#include "core/LineTest.h"

#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

TEST(LinePagingTest, PageStartClampsTheOffset) {
    const struct {
        int offset, count, fits, start;
    } cases[] = {
        {9, 10, 4, 6},   // too large: the last full page
        {-3, 10, 4, 0},  // negative: the first card
        {2, 10, 4, 2},
        {5, 3, 4, 0},    // fewer cards than a page
        {3, 10, 0, 3},   // a page of 0 counts as 1
        {12, 10, -2, 9},
        {0, 0, 4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinePaging::pageStart(c.offset, c.count, c.fits), c.start)
            << c.offset << " " << c.count << " " << c.fits;
}

TEST(LinePagingTest, CentringLeavesAVisibleCardAndCentresAnyOther) {
    // For a card off the page the results fit index - (fits - 1) / 2, then clamped: card 5 of 20
    // with a page of 4 gives 5 - 1 = 4, and card 9 of 10 gives 8, pulled back to 6.
    const struct {
        int offset, index, count, fits;
        std::optional<int> result;
    } cases[] = {
        {0, 1, 10, 4, std::nullopt},
        {0, 9, 10, 4, 6},
        {0, 5, 20, 4, 4},
        {0, 5, 20, 5, 3},
        {-4, 2, 10, 4, std::nullopt},  // a negative offset is the first page
        {50, 7, 10, 4, std::nullopt},  // a stale offset counts as the last page
        {6, 0, 10, 4, 0},
        {0, 3, 10, 0, 3},              // a page of one card
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinePaging::centredOffset(c.offset, c.index, c.count, c.fits), c.result)
            << c.offset << " " << c.index << " " << c.count << " " << c.fits;
}

TEST(LinePagingTest, PanningStaysWithinTheList) {
    const struct {
        int offset, step, count, fits, result;
    } cases[] = {
        {1, -3, 10, 4, 0}, {0, 100, 10, 4, 6}, {0, 1, 3, 4, 0},
        {2, -1, 3, 4, 0},  {2, 2, 10, 4, 4},   {0, 3, 10, 0, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinePaging::panned(c.offset, c.step, c.count, c.fits), c.result)
            << c.offset << " " << c.step << " " << c.count << " " << c.fits;
}

namespace {

// Ten text cards "0" (front) to "9".
class LinePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetData();
        line = std::make_unique<Line>();
        // Each new card goes to the front, so 9 is hung first to leave 0 in front, and prepending
        // makes ids[i] the card with text i.
        for (int i = 9; i >= 0; --i)
            ids.prepend(line->hang(Payload::text(QString::number(i)), Origin(), true));
    }

    std::unique_ptr<Line> line;
    QList<QUuid> ids;
};

} // namespace

TEST_F(LinePageTest, VisibleItemsIsThePageAtTheClampedOffset) {
    // A page of one card lets the offset reach 9. Reading a page of 4 then starts at 10 - 4 = 6
    // but leaves the stored 9 alone.
    line->pan(9, 1);
    ASSERT_EQ(line->panOffset(), 9);
    EXPECT_EQ(textsOf(line->visibleItems(4)), QStringList({"6", "7", "8", "9"}));
    EXPECT_EQ(line->panOffset(), 9);
    EXPECT_EQ(textsOf(line->visibleItems(0)), QStringList({"9"}));
    line->pan(-100, 4);
    EXPECT_EQ(textsOf(line->visibleItems(3)), QStringList({"0", "1", "2"}));
}

TEST_F(LinePageTest, CentreMovesTheOffsetOnlyWhenTheCardIsOffThePage) {
    EXPECT_FALSE(line->centre(ids[1], 4));
    EXPECT_EQ(line->panOffset(), 0);
    EXPECT_TRUE(line->centre(ids[9], 4));
    EXPECT_EQ(line->panOffset(), 6);
    EXPECT_FALSE(line->centre(QUuid::createUuid(), 4));
}

TEST_F(LinePageTest, FallingCardsAreNeitherCountedNorPagedTo) {
    line->drop(ids[0], true);
    EXPECT_EQ(line->liveCount(), 9);
    EXPECT_EQ(line->matching().size(), 9);
    EXPECT_FALSE(line->centre(ids[0], 4));
    EXPECT_EQ(textsOf(line->visibleItems(2)), QStringList({"1", "2"}));
    // Nine cards are still live, so the last page of 4 starts at 9 - 4 = 5.
    line->pan(100, 4);
    EXPECT_EQ(line->panOffset(), 5);
}

TEST_F(LinePageTest, TheNotesDeckPagesItsOwnCards) {
    // The deck is read when a line is built, so the setting must precede the constructor and can
    // go right after it. The new line restores the ten cards but pages the notes, of which it has
    // none.
    Defaults::shared().set(QStringLiteral("lineDeck"), QStringLiteral("notes"));
    Line notesLine;
    Defaults::shared().remove(QStringLiteral("lineDeck"));
    EXPECT_EQ(notesLine.items().size(), 10);
    EXPECT_EQ(notesLine.liveCount(), 0);
    EXPECT_TRUE(notesLine.visibleItems(4).isEmpty());
}
