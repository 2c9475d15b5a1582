/*
 * Hands clipboard writes to a ClipboardThread and brings its change reports back to this object's
 * thread as queued calls, which receive() passes on as signals. Without that thread, take() and
 * clear() keep the offer and the count here and queue a change of their own. Times of the
 * toolkit's own reports are compared with changes made by other programs, to notice when the
 * toolkit has gone silent. leave() ends the thread as the application quits.
 */
#include "platform/Pasteboard.h"

#include "platform/ClipboardThread.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace quillane {

namespace {

// How long the toolkit may take to report a change the X server reported to us.
constexpr qint64 toolkitReportMs = 2000;
// How long a clipboard manager may take to keep what we hold as the program quits.
constexpr int handOverMs = 300;

} // namespace

Pasteboard& Pasteboard::general() {
    static Pasteboard pasteboard;
    return pasteboard;
}

Pasteboard::Pasteboard(QObject* parent) : QObject(parent) {
    clock_.start();
    ClipboardThread::Hooks hooks;
    hooks.changed = [this](const ClipboardContents& contents) {
        // The contents are captured by value, as they are used after the hook has returned. Qt
        // drops calls still queued when this object is destroyed.
        QMetaObject::invokeMethod(this, [this, contents] { receive(contents); }, Qt::QueuedConnection);
    };
    hooks.ownerGone = [this] {
        QMetaObject::invokeMethod(this, [this] { emit ownerGone(); }, Qt::QueuedConnection);
    };
    thread_ = std::make_unique<ClipboardThread>(std::move(hooks));
    if (!thread_->isRunning()) {
        // A null thread_ is what selects the in-program clipboard from here on; the toolkit and
        // quit connections are then not needed.
        thread_.reset();
        return;
    }
    if (qGuiApp)
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                &Pasteboard::noteToolkitReport);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Pasteboard::leave);
}

// What is on the clipboard goes with the program, as every copy on X11 goes with the program
// that made it, unless the desktop's clipboard manager keeps it.
void Pasteboard::leave() {
    if (!thread_)
        return;
    // The hand-over needs the thread, so it comes before the reset.
    thread_->handOver(handOverMs);
    thread_.reset();
    held_.reset();
}

Pasteboard::~Pasteboard() = default;

bool Pasteboard::isWatching() const { return thread_ != nullptr; }

qint64 Pasteboard::changeCount() const { return thread_ ? thread_->changeCount() : localCount_; }

bool Pasteboard::hasOwner() const { return thread_ ? thread_->hasOwner() : localOffer_ != nullptr; }

void Pasteboard::setReadingPlan(ClipboardReadingPlan plan) {
    if (thread_)
        thread_->setPlan(std::move(plan));
}

void Pasteboard::receive(const ClipboardContents& contents) {
    // Reports arrive queued, so one may be older than our latest write: with heldCount_ at 7,
    // another program's change 6 leaves held_ alone and change 8 drops it. Both are still
    // announced.
    if (!contents.ours && contents.count > heldCount_)
        held_.reset();
    if (!contents.ours && contents.hasOwner) {
        const qint64 at = clock_.elapsed();
        QTimer::singleShot(toolkitReportMs, this, [this, at] { checkToolkitReported(at); });
    }
    emit changed(contents);
}

bool Pasteboard::write(QMimeData* item) {
    return take(item, false);
}

bool Pasteboard::writeIntoVacancy(QMimeData* item) {
    return take(item, true);
}

bool Pasteboard::take(QMimeData* item, bool onlyIfVacant) {
    // Owned from the start, so the item is deleted on every way out, taken or not. It must not be
    // null.
    const std::unique_ptr<QMimeData> owned(item);
    std::shared_ptr<const ClipboardOffer> offer = ClipboardOffer::from(*item);
    if (!thread_) {
        localOffer_ = offer;
        ClipboardContents contents = offer->contents();
        contents.count = ++localCount_;
        QMetaObject::invokeMethod(this, [this, contents] { receive(contents); }, Qt::QueuedConnection);
        held_ = std::move(offer);
        return true;
    }
    const bool taken = onlyIfVacant ? thread_->ownVacated(offer)
                                    : thread_->own(ClipboardThread::Selection::clipboard, offer);
    if (!taken)
        return false;
    // Recorded only after success: a failed write leaves the earlier offer and its count as they
    // were.
    held_ = std::move(offer);
    heldCount_ = thread_->changeCount();
    return true;
}

void Pasteboard::clear() {
    held_.reset();
    if (thread_) {
        thread_->clear(ClipboardThread::Selection::clipboard);
    } else if (localOffer_) {
        // Clearing an empty in-program clipboard moves no count and announces nothing.
        localOffer_.reset();
        ClipboardContents contents;
        contents.count = ++localCount_;
        QMetaObject::invokeMethod(this, [this, contents] { receive(contents); }, Qt::QueuedConnection);
    }
}

bool Pasteboard::writePrimary(QMimeData* item) {
    const std::unique_ptr<QMimeData> owned(item);
    // PRIMARY has no in-program counterpart: without the thread this returns false. held_ is
    // untouched, as it follows the CLIPBOARD selection only.
    return thread_ && thread_->own(ClipboardThread::Selection::primary, ClipboardOffer::from(*item));
}

std::shared_ptr<const ClipboardOffer> Pasteboard::held() const { return held_; }

void Pasteboard::noteToolkitReport() {
    toolkitReportAt_ = clock_.elapsed();
    toolkitSilent_ = false;
}

void Pasteboard::checkToolkitReported(qint64 changeAt) {
    // For a change at 10000 ms, a toolkit report at 8000 or later counts, since the toolkit may
    // hear of it first; a latest report at 7999 means silence. toolkitSilent_ limits the signal to
    // one until the next report.
    if (toolkitReportAt_ >= changeAt - toolkitReportMs || toolkitSilent_)
        return;
    toolkitSilent_ = true;
    emit toolkitMissedChange();
}

} // namespace quillane
