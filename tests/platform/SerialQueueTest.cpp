/*
 * Exercises SerialQueue from the test thread, with real threads and no mocked time. Jobs and the
 * drained callback run on the queue's thread and record what they see in locals captured by
 * reference. Latches tell the test thread when those locals are ready to check, and in places hold
 * a job back so that the backlog is known. Queues are destroyed before the locals their jobs use,
 * since destruction waits for a running job.
 */
#include "platform/SerialQueue.h"

#include <QElapsedTimer>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <mutex>
#include <numeric>
#include <sched.h>

using namespace quillane;

TEST(SerialQueue, RunsItsJobsInOrderOnOneThreadNamedByItsLabel) {
    std::mutex mutex;
    QList<int> order;
    QSet<QThread*> threads;
    QStringList names;
    // The count must match the 20 jobs below: with fewer jobs, the wait would never return.
    std::latch done(20);
    {
        SerialQueue queue(QStringLiteral("app.quillane.test.serial"), QThread::InheritPriority);
        for (int i = 0; i < 20; ++i)
            queue.async([&, i] {
                std::lock_guard lock(mutex);
                order.append(i);
                threads.insert(QThread::currentThread());
                names.append(QThread::currentThread()->objectName());
                done.count_down();
            });
        // Leaving the scope closes the queue, which drops jobs not yet begun, so all 20 must have
        // run first.
        done.wait();
    }
    QList<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(threads.size(), 1);
    EXPECT_FALSE(threads.contains(QThread::currentThread()));
    EXPECT_EQ(names.first(), "app.quillane.test.serial");
}

// SCHED_IDLE: the thread gets a core only when nothing else wants it.
TEST(SerialQueue, AnIdleQueueRunsUnderTheIdlePolicy) {
    const struct {
        QThread::Priority priority;
        int policy;
    } cases[] = {{QThread::IdlePriority, SCHED_IDLE}, {QThread::InheritPriority, SCHED_OTHER}};
    for (const auto& c : cases) {
        // -1 matches neither expected policy, so a value never stored cannot pass.
        std::atomic_int policy{-1};
        std::latch done(1);
        SerialQueue queue(QStringLiteral("app.quillane.test.policy"), c.priority);
        queue.async([&] {
            // 0 means the calling thread, so the question has to be asked from inside a job.
            policy = sched_getscheduler(0);
            done.count_down();
        });
        done.wait();
        EXPECT_EQ(policy, c.policy) << int(c.priority);
    }
}

TEST(SerialQueue, ClosingDropsTheBacklogAndFinishesOnlyTheJobRunning) {
    std::latch started(1);
    std::latch release(1);
    std::atomic_bool firstFinished{false};
    std::atomic_int backlogRun{0};
    auto queue = std::make_unique<SerialQueue>(QStringLiteral("app.quillane.test.close"),
                                               QThread::InheritPriority);
    queue->async([&] {
        started.count_down();
        release.wait();
        firstFinished = true;
    });
    for (int i = 0; i < 5; ++i)
        queue->async([&] { ++backlogRun; });
    // Without this wait, close() could come before the first job began and drop it with the other
    // five.
    started.wait();
    queue->close();
    queue->async([&] { ++backlogRun; }); // refused once closed
    // Comes after close(), which therefore has to return while the job is still blocked, and
    // before reset(), which would otherwise wait forever.
    release.count_down();
    queue.reset(); // waits for the job running only
    EXPECT_TRUE(firstFinished);
    EXPECT_EQ(backlogRun, 0);
}

TEST(SerialQueue, DrainedRunsOnTheQueueOnceItsLastJobHasRun) {
    std::latch release(1);
    std::atomic_int jobsRun{0};
    std::mutex mutex;
    QList<int> drainedAfter; // how many jobs had run each time
    QList<QThread*> drainedOn;
    QThread* queueThread = nullptr;
    std::latch drained(1);
    SerialQueue queue(QStringLiteral("app.quillane.test.drained"), QThread::InheritPriority, [&] {
        std::lock_guard lock(mutex);
        drainedAfter.append(jobsRun);
        drainedOn.append(QThread::currentThread());
        // Counting down again on a later run would take the latch below zero, which is undefined.
        if (drainedAfter.size() == 1)
            drained.count_down();
    });
    // Holds the queue until the other three jobs are in, so it cannot run empty early: one drained
    // call, after 1 + 3 = 4 jobs.
    queue.async([&] {
        queueThread = QThread::currentThread();
        release.wait();
        ++jobsRun;
    });
    for (int i = 0; i < 3; ++i)
        queue.async([&] { ++jobsRun; });
    release.count_down();
    drained.wait();
    std::lock_guard lock(mutex);
    EXPECT_EQ(drainedAfter, QList<int>{4});
    EXPECT_EQ(drainedOn, QList<QThread*>{queueThread});
}

TEST(SerialQueue, DrainedWaitsUntilTheQueueHasRestedAndAJobMeanwhilePutsItOff) {
    std::mutex mutex;
    QList<int> drainedAfter;
    std::atomic_int jobsRun{0};
    std::latch firstRan(1);
    std::latch drained(1);
    SerialQueue queue(
        QStringLiteral("app.quillane.test.rested"), QThread::InheritPriority,
        [&] {
            std::lock_guard lock(mutex);
            drainedAfter.append(jobsRun);
            drained.count_down();
        },
        std::chrono::seconds(3));
    queue.async([&] {
        ++jobsRun;
        firstRan.count_down();
    });
    // The second job must arrive after the first has run, during the three-second rest. A drained
    // call without the rest could record 1 first; put off, it records just 2.
    firstRan.wait();
    queue.async([&] { ++jobsRun; }); // within the rest: the queue has not been idle long enough
    drained.wait();
    std::lock_guard lock(mutex);
    EXPECT_EQ(drainedAfter, QList<int>{2});
}

TEST(SerialQueue, ClosingWakesAQueueRestingBeforeDrainedAndDrainedDoesNotRun) {
    std::atomic_bool drainedRan{false};
    std::latch ran(1);
    QElapsedTimer clock;
    {
        SerialQueue queue(QStringLiteral("app.quillane.test.closing"), QThread::InheritPriority,
                          [&] { drainedRan = true; }, std::chrono::hours(1));
        queue.async([&] { ran.count_down(); });
        ran.wait();
        // Started once the job has run, so that only the closing is timed: sitting out the rest
        // would take an hour, far beyond the 5000 ms allowed.
        clock.start();
    } // finish() on the way out
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(drainedRan);
}
