/*
 * Keeps a failed save owed until a later one succeeds. The timer fires once, save_ starts a write,
 * and only the owner's answer through saved() can arm the timer again.
 */
#include "core/SaveRetry.h"

#include "platform/StoreWriter.h"
#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <algorithm>

namespace quillane {

SaveRetry::SaveRetry(QString what, std::function<void()> save, QObject* parent)
    : QObject(parent), what_(std::move(what)), save_(std::move(save)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SaveRetry::tryAgain);
    // Quitting is the last chance for a save that keeps failing.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            if (owed_)
                tryAgain();
            StoreWriter::shared().flush();
        });
}

void SaveRetry::saved(bool written) {
    if (written) {
        if (owed_)
            qCInfo(lineLog, "Saved the %s after an earlier failure", qUtf8Printable(what_));
        owed_ = false;
        timer_.stop();
        wait_ = firstWait;
        return;
    }
    owed_ = true;
    // Further failures while a try is pending neither postpone it nor lengthen the wait.
    if (timer_.isActive())
        return;
    // The waits run 1, 2, 4 … 64 seconds and stay at 64 until a success sets them back to 1.
    timer_.start(wait_);
    wait_ = std::min<std::chrono::milliseconds>(wait_ * 2, longestWait);
}

void SaveRetry::tryAgain() {
    timer_.stop();
    save_();
}

} // namespace quillane
