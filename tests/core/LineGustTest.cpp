/*
 * Blows gusts by hand instead of waiting for the timer, and checks that the gust count rises only
 * while a card hangs and none is dragged.
 */
#include "core/LineTest.h"

#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

TEST(LineGustTest, TheGustCountsOnlyWhenCardsHangAndNoneIsDragged) {
    resetData();
    Line line;
    const QTimer& timer = line.gustTimerForTesting();
    // Twenty blows test the range on many intervals, and each blow must leave the timer running.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(timer.isActive());
        EXPECT_GE(timer.interval(), 7000);
        EXPECT_LE(timer.interval(), 16000);
        line.blowGustForTesting();
    }
    EXPECT_EQ(line.gust(), 0); // no cards

    const QUuid id = line.hang(Payload::text("a"), Origin(), true);
    line.blowGustForTesting();
    EXPECT_EQ(line.gust(), 1);
    line.setDraggingID(id);
    line.blowGustForTesting();
    EXPECT_EQ(line.gust(), 1);
    line.setDraggingID(std::nullopt);
    line.blowGustForTesting();
    EXPECT_EQ(line.gust(), 2);
    EXPECT_TRUE(timer.isActive());
}
