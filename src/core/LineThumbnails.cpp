/*
 * Runs thumbnail jobs on a low-priority pool of its own and hands the results back on the object's
 * thread. Each request takes a new ticket, recorded as the card's latest; the job works on copies
 * and queues deliver, which checks the ticket before it answers. The tickets have no lock, so
 * requests must be made on the object's thread.
 */
#include "core/LineThumbnails.h"

#include "core/ThumbnailCache.h"

#include <QDateTime>
#include <QThread>
#include <algorithm>

namespace quillane {

LineThumbnails::LineThumbnails(Made onMade, QObject* parent)
    : QObject(parent), onMade_(std::move(onMade)) {
    // Leave cores to the interface and to recognition.
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount() / 2));
    pool_.setThreadPriority(QThread::LowPriority);
}

LineThumbnails::~LineThumbnails() {
    // Without this, the wait would work through the whole queue.
    pool_.clear();
    pool_.waitForDone();
}

void LineThumbnails::request(const QUuid& card, const QUrl& url, bool urgent) {
    start(card, url, true, urgent);
}

void LineThumbnails::requestSize(const QUuid& card, const QUrl& url) {
    start(card, url, false, false);
}

void LineThumbnails::sweepKept(const QStringList& pictures) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Priority -1 ranks below the 0 and 1 of the requests. The time is taken before queuing, so
    // thumbnails made while the sweep waits are newer than it.
    pool_.start([pictures, now] { ThumbnailCache::sweep(pictures, maxPixels, now); }, -1);
}

void LineThumbnails::start(const QUuid& card, const QUrl& url, bool pixels, bool urgent) {
    const quint64 ticket = ++nextTicket_;
    tickets_.insert(card, ticket);
    const QString path = url.toLocalFile();
    // `this` outlives every job: the destructor waits for the pool, and answers queued for a
    // destroyed object are discarded by Qt.
    pool_.start(
        [this, card, url, path, ticket, pixels] {
            QImage image;
            QSize size;
            if (pixels) {
                image = ThumbnailCache::thumbnail(path, maxPixels).value_or(QImage());
                size = image.size();
            } else {
                size = ThumbnailCache::size(path, maxPixels).value_or(QSize());
            }
            QMetaObject::invokeMethod(
                this, [this, card, url, ticket, image, size] { deliver(card, url, ticket, image, size); },
                Qt::QueuedConnection);
        },
        urgent ? 1 : 0);
}

void LineThumbnails::deliver(const QUuid& card, const QUrl& url, quint64 ticket,
                             const QImage& image, QSize size) {
    const auto latest = tickets_.constFind(card);
    // If a card's requests hold tickets 5 and 6, answer 5 is dropped in either order: it finds 6
    // recorded, or no entry once 6 was delivered.
    if (latest == tickets_.constEnd() || *latest != ticket)
        return;
    // Erased even when the file gave nothing, so that pending() still goes down.
    tickets_.erase(latest);
    if (!image.isNull())
        onMade_(card, url, std::make_shared<const QImage>(image), size);
    else if (size.isValid() && !size.isEmpty())
        onMade_(card, url, nullptr, size);
}

bool LineThumbnails::waitForDone(int msecs) { return pool_.waitForDone(msecs); }

} // namespace quillane
