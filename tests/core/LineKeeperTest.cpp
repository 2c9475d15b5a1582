/*
 * Checks that the keeper runs a folder watch sync once one is set and forgets its line when that
 * line is destroyed.
 */
#include "core/Line.h"
#include "core/LineKeeper.h"
#include "core/LineTest.h"

#include <gtest/gtest.h>

using namespace quillane;

TEST(LineKeeperTest, HoldsTheLineWeaklyAndRunsTheFolderWatchSyncWhenSet) {
    test::resetData();
    LineKeeper::syncFolderWatchers(); // nothing set: nothing happens
    EXPECT_FALSE(LineKeeper::hasFolderWatchSync());
    int syncs = 0;
    LineKeeper::setFolderWatchSync([&] { ++syncs; });
    LineKeeper::syncFolderWatchers();
    EXPECT_EQ(syncs, 1);

    auto line = std::make_unique<Line>();
    LineKeeper::setLine(line.get());
    EXPECT_EQ(LineKeeper::line(), line.get());
    line.reset();
    EXPECT_EQ(LineKeeper::line(), nullptr);
    // The hook holds a reference to the local counter, so it is cleared before the counter goes.
    LineKeeper::setFolderWatchSync(nullptr);
}
