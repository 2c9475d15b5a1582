#include "platform/StoreWriter.h"

#include <QCoreApplication>
#include <pthread.h>

namespace quillane {

StoreWriter& StoreWriter::shared() {
    static StoreWriter writer;
    return writer;
}

StoreWriter::StoreWriter() {
    thread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "app.quillane.st");
        run();
    });
}

// Whatever is still to be written is written before the thread ends; its outcome no longer
// reaches anyone.
StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StoreWriter::write(const QString& path, Job job, QObject* context, Outcome outcome) {
    {
        std::lock_guard lock(mutex_);
        for (Pending& pending : queue_)
            if (pending.path == path) {
                pending = {path, std::move(job), context, std::move(outcome)};
                return;
            }
        queue_.push_back({path, std::move(job), context, std::move(outcome)});
    }
    wake_.notify_one();
}

void StoreWriter::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void StoreWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) // stopping, and nothing left
            return;
        Pending next = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        const bool delivering = !stopping_;
        lock.unlock();
        std::optional<QString> failure = next.job();
        if (delivering)
            deliver(next.context, std::move(next.outcome), std::move(failure));
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

void StoreWriter::deliver(QPointer<QObject> context, Outcome outcome, std::optional<QString> failure) {
    if (!outcome)
        return;
    // Posted to the writer itself, which lives on the main thread; the context is looked at
    // there, where it may have gone meanwhile.
    QMetaObject::invokeMethod(
        this,
        [context = std::move(context), outcome = std::move(outcome), failure = std::move(failure)] {
            if (context)
                outcome(failure);
        },
        Qt::QueuedConnection);
}

} // namespace quillane
