/*
 * Runs jobs in turn on a single thread that async() starts with the first one. Callers and the
 * thread share jobs_ and closing_ under mutex_, and wake_ tells the thread of a change to either.
 * Jobs and drained_ run with the mutex free, so they may call async() themselves.
 */
#include "platform/SerialQueue.h"

namespace quillane {

SerialQueue::SerialQueue(QString label, QThread::Priority priority, std::function<void()> drained,
                         std::chrono::milliseconds drainedAfter)
    : label_(std::move(label)), priority_(priority), drained_(std::move(drained)),
      drainedAfter_(drainedAfter) {}

SerialQueue::~SerialQueue() {
    finish();
}

void SerialQueue::finish() {
    close();
    // Closing comes first: without it the thread would sleep in nextJob() and this wait would not
    // end.
    if (thread_)
        thread_->wait();
}

void SerialQueue::close() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        jobs_.clear();
    }
    wake_.notify_one();
}

void SerialQueue::async(std::function<void()> job) {
    if (!job)
        return;
    std::lock_guard lock(mutex_);
    if (closing_)
        return;
    jobs_.push_back(std::move(job));
    // Checked under the lock, so two first callers cannot start two threads.
    if (!thread_) {
        thread_.reset(QThread::create([this] { runJobs(); }));
        thread_->setObjectName(label_);
        thread_->start(priority_);
    }
    wake_.notify_one();
}

void SerialQueue::runJobs() {
    while (const std::function<void()> job = nextJob()) {
        job();
        if (drained_ && staysDrained())
            drained_();
    }
}

// Whether the queue, still open, has had no job waiting for `drainedAfter_`.
bool SerialQueue::staysDrained() {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, drainedAfter_, [this] { return closing_ || !jobs_.empty(); });
    return jobs_.empty() && !closing_;
}

// The next job, waiting for one; an empty function once the queue is closing.
std::function<void()> SerialQueue::nextJob() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
    // Closing wins over waiting jobs, and the empty function ends the loop in runJobs().
    if (closing_)
        return {};
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    return job;
}

} // namespace quillane
