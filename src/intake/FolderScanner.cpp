#include "intake/FolderScanner.h"

#include "core/CallIfSet.h"

#include <QPromise>
#include <QThreadPool>
#include <memory>

namespace quillane {

namespace {

// Opening and listing folders. Never destroyed, so quitting never waits for a listing stuck
// on a network folder; a thread ends as soon as it has nothing to do, so none idles.
QThreadPool& folderQueue() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName(QStringLiteral("app.quillane.folders"));
        made->setMaxThreadCount(4);
        made->setExpiryTimeout(0);
        return made;
    }();
    return *pool;
}

template <typename T, typename Work> QFuture<T> onFolderQueue(Work work) {
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    folderQueue().start([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

} // namespace

FolderScanner::FolderScanner(Hooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
    pending_.setSingleShot(true);
    connect(&pending_, &QTimer::timeout, this, &FolderScanner::refresh);
}

FolderScanner::~FolderScanner() {
    // A descriptor still on its way has nobody left to take it.
    if (opening_)
        opening_->future().then(
            [](const FolderEvents::Opened& opened) { FolderEvents::discard(opened.descriptor); });
}

void FolderScanner::releaseLater(std::function<void()> holder) {
    folderQueue().start(std::move(holder));
}

void FolderScanner::start() {
    stopped_ = false;
    if (events_ || opening_)
        return;
    opening_ = new QFutureWatcher<FolderEvents::Opened>(this);
    connect(opening_, &QFutureWatcherBase::finished, this, &FolderScanner::opened);
    opening_->setFuture(onFolderQueue<FolderEvents::Opened>(
        [folder = folder_] { return FolderEvents::open(folder); }));
}

void FolderScanner::opened() {
    const FolderEvents::Opened result = opening_->result();
    opening_->deleteLater();
    opening_ = nullptr;
    if (stopped_) {
        FolderEvents::discard(result.descriptor);
        return;
    }
    if (result.descriptor < 0) {
        callIfSet(hooks_.openFailed, result.error);
        return;
    }
    events_ = new FolderEvents(result.descriptor, this);
    connect(events_, &FolderEvents::changed, this, [this] {
        callIfSet(hooks_.changeReported);
        scheduleScan();
    });
    callIfSet(hooks_.watching);
    refresh();
}

void FolderScanner::stop() {
    stopped_ = true;
    missed_ = false;
    pending_.stop();
    if (events_) {
        // Later: stop() may be called from within a change event's own handling.
        events_->disconnect(this);
        events_->deleteLater();
        events_ = nullptr;
    }
}

void FolderScanner::scheduleScan() {
    pending_.start(debounceMs);
}

void FolderScanner::lookAgainSoon() {
    if (!pending_.isActive())
        pending_.start(settleMs);
}

void FolderScanner::refresh() {
    if (stopped_ || !events_)
        return;
    if (listing_) {
        missed_ = true;
        return;
    }
    const quint64 number = ++listingsBegun_;
    listing_ = new QFutureWatcher<Listing>(this);
    connect(listing_, &QFutureWatcherBase::finished, this, [this, number] { listed(number); });
    std::optional<QSet<QString>> known = hooks_.known ? hooks_.known() : std::nullopt;
    listing_->setFuture(
        onFolderQueue<Listing>([folder = folder_, wanted = hooks_.wanted, order = hooks_.order,
                                known = std::move(known)]() -> Listing {
            Listing listing{FolderListing::list(folder, wanted), {}};
            if (listing.result) {
                QList<FolderEntry>& files = listing.result->wanted;
                files.removeIf([&](const FolderEntry& entry) {
                    return !entry.regular || (known && known->contains(entry.path));
                });
                callIfSet(order, files);
                // Only the new files are read, and of each only a few bytes at either end; at
                // the first listing, where every file is new, none (a file kept back then is
                // read at the next).
                if (known)
                    for (const FolderEntry& entry : std::as_const(files))
                        listing.endings.insert(entry.path, PictureEnding::of(entry.path));
            }
            return listing;
        }));
}

void FolderScanner::listed(quint64 number) {
    Listing listing = listing_->future().takeResult();
    listing_->deleteLater();
    listing_ = nullptr;
    if (stopped_)
        return;
    std::optional<Scan> scan;
    if (listing.result)
        scan = Scan{number, std::move(listing.result->paths), std::move(listing.result->wanted),
                    std::move(listing.endings)};
    callIfSet(hooks_.listed, std::move(scan));
    if (missed_ && !stopped_) {
        missed_ = false;
        refresh();
    }
}

} // namespace quillane
