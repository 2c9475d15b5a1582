#include "lineui/FramePacer.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Runs `frames` frames, each drawn `lateMs` after its timer was due to fire; the time of the last.
double runFrames(FramePacer& pacer, int frames, double lateMs, int periods = 1) {
    double now = 1000;
    now += pacer.start(now) + lateMs;
    for (int frame = 1; frame < frames; ++frame) {
        const int wait = pacer.next(now, periods);
        EXPECT_GE(wait, 1);
        now += wait + lateMs;
    }
    return now - 1000;
}

} // namespace

// Whole-millisecond waits keep the display's rate on average, however late each timer fires
// within the frame, and the frames do not drift off it.
TEST(FramePacerTest, FramesKeepTheDisplaysRateWithoutDrifting) {
    struct Case {
        double rateHz;
        int periods;
        double lateMs;
    };
    for (const Case& c :
         {Case{60, 1, 0}, Case{60, 1, 0.7}, Case{60, 2, 0.3}, Case{144, 1, 0.2}, Case{75, 1, 3}}) {
        FramePacer pacer(1000 / c.rateHz);
        const int frames = 600;
        const double last = runFrames(pacer, frames, c.lateMs, c.periods);
        const double expected = (1 + (frames - 1) * c.periods) * 1000 / c.rateHz;
        EXPECT_NEAR(last, expected, 1.5 + c.lateMs) << c.rateHz << " Hz, every " << c.periods;
    }
}

TEST(FramePacerTest, EachWaitIsTheNearestWholeMillisecond) {
    FramePacer pacer(1000.0 / 60);
    double now = pacer.start(0);
    EXPECT_EQ(now, 17);
    int sixteens = 0;
    for (int frame = 0; frame < 30; ++frame) {
        const int wait = pacer.next(now, 1);
        EXPECT_TRUE(wait == 16 || wait == 17) << wait;
        sixteens += wait == 16;
        now += wait;
    }
    EXPECT_EQ(sixteens, 10);
}

// A frame drawn late by more than a period does not make the frames it missed up in a burst:
// the next waits for the first due moment still ahead.
TEST(FramePacerTest, FramesMissedWhileBusyAreNotMadeUp) {
    FramePacer pacer(1000.0 / 60);
    double now = pacer.start(0);
    now += 40; // due at 33.3 and 50 missed
    const int wait = pacer.next(now, 1);
    EXPECT_EQ(now + wait, 67);
    EXPECT_NEAR(now + wait + pacer.next(now + wait, 1), 83.3, 0.5);
}
