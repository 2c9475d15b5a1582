// A take's clock and the pacer that lets captured audio through as far as the clock has come.
#include "notes/TakeClock.h"
#include "notes/TakePacer.h"

#include <QThread>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

using namespace quillane;

namespace {

// Samples numbered from `first`, so that order and gaps show in what is let through.
std::vector<float> numbered(int first, int count) {
    std::vector<float> samples(static_cast<size_t>(count));
    std::iota(samples.begin(), samples.end(), float(first));
    return samples;
}

} // namespace

TEST(TakePacer, lets_audio_through_only_as_far_as_the_clock) {
    struct Step {
        int arrive;  // samples handed over by the input before the tick
        qint64 due;  // the clock's frames at the tick
        int through; // samples the tick lets through
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        // The session's tone hands over two seconds at once: the ticks let a tenth through each.
        {"a burst ahead of the clock", {{200, 10, 10}, {0, 20, 10}, {0, 30, 10}, {0, 200, 170}, {0, 210, 0}}},
        // A microphone is a fragment late: every tick lets through all there is.
        {"a source behind the clock", {{8, 10, 8}, {8, 20, 8}, {8, 30, 8}, {6, 30, 6}, {0, 30, 0}}},
        {"nothing arrives", {{0, 10, 0}, {0, 20, 0}}},
        {"a clock that stands still", {{50, 10, 10}, {0, 10, 0}, {0, 25, 15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TakePacer pacer;
        int arrived = 0, through = 0;
        for (const Step& step : c.steps) {
            const std::vector<float> in = numbered(arrived, step.arrive);
            pacer.add(in.data(), qsizetype(in.size()));
            arrived += step.arrive;
            const std::vector<float> out = pacer.release(step.due);
            EXPECT_EQ(out, numbered(through, step.through));
            through += step.through;
            EXPECT_EQ(pacer.released(), through);
            EXPECT_EQ(pacer.waiting(), arrived - through);
        }
    }
}

TEST(TakePacer, audio_heard_while_paused_fills_only_the_time_before_the_pause) {
    TakePacer pacer;
    const std::vector<float> early = numbered(0, 6);
    pacer.add(early.data(), 6);
    EXPECT_EQ(pacer.release(6).size(), 6u);
    // Paused at frame 10: the late fragment of the time before fits, the rest is dropped.
    const std::vector<float> late = numbered(6, 8);
    pacer.add(late.data(), 8, 10);
    pacer.add(late.data(), 8, 10);
    EXPECT_EQ(pacer.waiting(), 4);
    EXPECT_EQ(pacer.release(100), numbered(6, 4));
    pacer.clear();
    EXPECT_EQ(pacer.released(), 0);
    EXPECT_EQ(pacer.waiting(), 0);
}

TEST(TakeClock, stands_still_while_paused_and_goes_on_from_there) {
    TakeClock clock;
    EXPECT_EQ(clock.seconds(), 0);
    clock.start();
    QThread::msleep(30);
    clock.pause();
    const double frozen = clock.seconds();
    EXPECT_GE(frozen, 0.03);
    QThread::msleep(200);
    EXPECT_EQ(clock.seconds(), frozen);
    EXPECT_EQ(clock.frames(), qint64(frozen * 44100));
    clock.resume();
    QThread::msleep(10);
    EXPECT_GT(clock.seconds(), frozen);
    // The pause is not counted.
    EXPECT_LT(clock.seconds(), frozen + 0.15);
    clock.start();
    EXPECT_LT(clock.seconds(), frozen);
}
