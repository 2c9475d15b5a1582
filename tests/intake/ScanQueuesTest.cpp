/*
 * Runs jobs on the two worker threads of ScanQueues, hot for urgent work and cold for the rest,
 * and checks where jobs and answers run and in what order. A job runs on its queue's thread and
 * its result comes back to a callback on the main thread, so a test has to turn the event loop
 * before it can see an answer. Where timing would decide the outcome, latches hold a job at a
 * known point. The later tests cover closing, quitting and the callback for a finished backlog.
 */
#include "intake/ScanQueues.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <sched.h>

using namespace quillane;

namespace {

struct WorkSeen {
    QString thread;
    // Neither policy expected below has this value, so a job that never ran cannot pass.
    int policy = -1;
};

} // namespace

TEST(ScanQueues, WorkRunsOnItsQueueAndAnswersOnTheMainThreadInOrder) {
    ScanQueues queues(QStringLiteral("app.quillane.test.hot"),
                      QStringLiteral("app.quillane.test.cold"));
    QList<int> answers;
    QList<bool> onMainThread;
    // Sized beforehand so that each job writes only its own slot; appending from two threads would
    // need a lock.
    QList<WorkSeen> seen(6);
    for (int i = 0; i < 6; ++i) {
        const bool urgent = i % 2 == 0;
        queues.run<int>(
            urgent,
            [&seen, i] {
                // On Linux, 0 asks for the policy of the calling thread, here the queue's own.
                seen[i] = {QThread::currentThread()->objectName(), sched_getscheduler(0)};
                return i;
            },
            [&](int answer) {
                answers.append(answer);
                onMainThread.append(QThread::currentThread() == qApp->thread());
            });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 6; }, 10000));
    // Hot and cold answers may interleave in any way, so they are split by parity and order is
    // checked only within each queue.
    QList<int> hot, cold;
    for (int answer : answers)
        (answer % 2 == 0 ? hot : cold).append(answer);
    EXPECT_EQ(hot, QList<int>({0, 2, 4}));
    EXPECT_EQ(cold, QList<int>({1, 3, 5}));
    EXPECT_FALSE(onMainThread.contains(false));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(seen[i].thread, i % 2 == 0 ? "app.quillane.test.hot" : "app.quillane.test.cold");
        EXPECT_EQ(seen[i].policy, i % 2 == 0 ? SCHED_OTHER : SCHED_IDLE) << i;
    }
}

TEST(ScanQueues, ABacklogOnColdNeverWaitsInFrontOfHot) {
    // Declared outside the block so that it outlives the queues whose jobs wait on it.
    std::latch release(1);
    int coldAnswers = 0;
    bool hotAnswered = false;
    {
        ScanQueues queues(QStringLiteral("app.quillane.test.hot"),
                          QStringLiteral("app.quillane.test.cold"));
        for (int i = 0; i < 3; ++i)
            queues.run<int>(
                false,
                [&] {
                    release.wait();
                    return 0;
                },
                [&](int) { ++coldAnswers; });
        queues.run<int>(
            true, [] { return 1; }, [&](int) { hotAnswered = true; });
        // EXPECT and not ASSERT: returning here would skip the count_down below and leave the cold
        // job waiting at the latch.
        EXPECT_TRUE(QTest::qWaitFor([&] { return hotAnswered; }, 10000));
        EXPECT_EQ(coldAnswers, 0);
        release.count_down();
        EXPECT_TRUE(QTest::qWaitFor([&] { return coldAnswers == 3; }, 10000));
    }
}

// Going away (the end of the process) drops the work not begun, and answers still on their
// way to the main thread are never called.
TEST(ScanQueues, GoingAwayDropsTheBacklog) {
    std::latch started(1);
    std::latch release(1);
    std::atomic_int workDone{0};
    int answered = 0;
    {
        auto queues = std::make_unique<ScanQueues>(QStringLiteral("app.quillane.test.hot"),
                                                   QStringLiteral("app.quillane.test.cold"));
        queues->run<int>(
            false,
            [&] {
                started.count_down();
                release.wait();
                return ++workDone;
            },
            [&](int) { ++answered; });
        for (int i = 0; i < 5; ++i)
            queues->run<int>(
                false, [&] { return ++workDone; }, [&](int) { ++answered; });
        // The order matters. Waiting first makes sure the first job has begun and is not dropped
        // with the others. Closing before the release keeps the five behind it from starting, and
        // close must not wait for the running job, which is let go only on the next line.
        started.wait();
        queues->close();
        release.count_down();
        queues.reset();
    }
    // Gives an answer that was already posted its chance to arrive, so that one wrongly delivered
    // would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(workDone, 1);
    EXPECT_EQ(answered, 0);
}

// Quitting waits for the work under way while the application still stands, so that no job
// runs on into the teardown of the process, and drops the backlog.
TEST(ScanQueues, QuittingWaitsForTheWorkUnderWayAndDropsTheBacklog) {
    std::latch started(1);
    std::atomic_int workDone{0};
    ScanQueues queues(QStringLiteral("app.quillane.test.hot"),
                      QStringLiteral("app.quillane.test.cold"));
    queues.run<int>(
        false,
        [&] {
            started.count_down();
            // Keeps the job under way while the quit comes through; had exec returned without
            // waiting, the count below would still be 0.
            QThread::msleep(300);
            return ++workDone;
        },
        [](int) {});
    for (int i = 0; i < 3; ++i)
        queues.run<int>(
            false, [&] { return ++workDone; }, [](int) {});
    started.wait();
    // Quitting before exec has started has no effect, so the call is left for the loop's first
    // turn.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_EQ(workDone, 1);
}

// What the text scanner lets go of its cold engine by: the end of the cold backlog, on the
// cold queue's thread; the hot queue's work never calls it.
TEST(ScanQueues, TheColdQueueTellsTheEndOfItsBacklogAtOnceTheHotOneOnceItHasRested) {
    // The callback runs on either queue's thread while the main thread reads, so the list and the
    // elapsed time are touched under this lock.
    std::mutex mutex;
    QStringList drainedOn;
    QElapsedTimer sinceHotAnswer;
    qint64 hotDrainedAfter = -1;
    ScanQueues queues(
        QStringLiteral("app.quillane.test.hot"), QStringLiteral("app.quillane.test.cold"),
        [&] {
            std::lock_guard lock(mutex);
            drainedOn.append(QThread::currentThread()->objectName());
            if (drainedOn.last() == "app.quillane.test.hot")
                hotDrainedAfter = sinceHotAnswer.elapsed();
        },
        std::chrono::milliseconds(1500));
    const auto drains = [&] {
        std::lock_guard lock(mutex);
        return drainedOn;
    };
    int answers = 0;
    queues.run<int>(
        false, [] { return 0; }, [&](int) { ++answers; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return drains().size() == 1 && answers == 1; }, 10000));
    EXPECT_EQ(drains(), QStringList{"app.quillane.test.cold"});
    queues.run<int>(
        true, [] { return 0; }, [&](int) { ++answers; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers == 2; }, 10000));
    // Started just after the hot answer is seen, a little later than the rest itself begins, so
    // the time measured may fall short of 1500 ms. The bound of 1000 below allows for that delay.
    sinceHotAnswer.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drains().size() == 2; }, 10000));
    EXPECT_EQ(drains().last(), "app.quillane.test.hot");
    std::lock_guard lock(mutex);
    EXPECT_GE(hotDrainedAfter, 1000);
}
