#pragma once

#include <QString>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace quillane {

// Work done one job at a time, in the order given, on one thread of the queue's own whose name
// is the queue's label. The thread starts with the first job and then sleeps until the next.
// Closing, or going away, drops the jobs that have not begun and waits only for the one
// running, so that quitting never waits for a backlog.
class SerialQueue {
public:
    // `priority` IdlePriority runs the thread under SCHED_IDLE: it gets the CPU only when
    // nothing else wants it. `drained`, when given, runs on the queue's thread each time the
    // last job waiting has run and no new job has come within `drainedAfter`; the thread
    // sleeps meanwhile and is woken early by a job or by closing.
    SerialQueue(QString label, QThread::Priority priority, std::function<void()> drained = {},
                std::chrono::milliseconds drainedAfter = {});
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& label() const { return label_; }
    // May be called from any thread; does nothing once the queue is closed.
    void async(std::function<void()> job);
    // Drops the jobs not begun and refuses new ones; the job running, if any, finishes.
    void close();
    // Closes, and waits for the job running, if any, to finish.
    void finish();

private:
    void runJobs();
    std::function<void()> nextJob();
    bool staysDrained();

    const QString label_;
    const QThread::Priority priority_;
    const std::function<void()> drained_;
    const std::chrono::milliseconds drainedAfter_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool closing_ = false;
    std::unique_ptr<QThread> thread_;
};

} // namespace quillane
