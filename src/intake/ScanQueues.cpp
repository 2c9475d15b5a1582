/*
 * Pairs two serial queues with one receiver object through which answers reach the main thread.
 * Quitting closes both queues, calls `cutShort_`, then waits for each queue in turn.
 */
#include "intake/ScanQueues.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace quillane {

ScanQueues::ScanQueues(const QString& hotLabel, const QString& coldLabel,
                       std::function<void()> drained, std::chrono::milliseconds hotRests,
                       std::function<void()> cutShort)
    : cutShort_(std::move(cutShort)), mainThread_(std::make_unique<QObject>()),
      hot_(hotLabel, QThread::InheritPriority, drained, hotRests),
      cold_(coldLabel, QThread::IdlePriority, drained) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // A queued call runs in its receiver's thread, so the object must live in the
        // application's thread wherever the queues are made.
        mainThread_->moveToThread(application->thread());
        QObject::connect(application, &QCoreApplication::aboutToQuit, mainThread_.get(),
                         [this] { finish(); });
    }
}

void ScanQueues::close() {
    hot_.close();
    cold_.close();
}

void ScanQueues::finish() {
    // Both close first, so that the second queue does not begin a job while the first is
    // waited for.
    close();
    // Comes before the waits: called after them, it could no longer shorten the job they wait for.
    if (cutShort_)
        cutShort_();
    hot_.finish();
    cold_.finish();
}

ScanQueues::~ScanQueues() = default;

void ScanQueues::answerOnMainThread(std::function<void()> answer) {
    QMetaObject::invokeMethod(mainThread_.get(), std::move(answer), Qt::QueuedConnection);
}

} // namespace quillane
