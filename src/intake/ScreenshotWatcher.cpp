#include "intake/ScreenshotWatcher.h"

#include "core/CallIfSet.h"
#include "platform/SystemLog.h"

#include <QDir>
#include <algorithm>

namespace quillane {

namespace {

QString extensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

QString standardized(const QString& path) {
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path
                                                      : QDir::current().absoluteFilePath(path));
}

} // namespace

bool ScreenshotWatcher::isMedia(const QString& name) {
    const QString extension = extensionOf(name);
    return imageExtensions.contains(extension) || recordingExtensions.contains(extension);
}

ScreenshotWatcher::ScreenshotWatcher(const QString& folder,
                                     std::function<void(const QString&)> onNew,
                                     std::function<void()> onChange, QObject* parent)
    : QObject(parent), onNew_(std::move(onNew)), onChange_(std::move(onChange)),
      launchNs_(FolderListing::fileClockNs()) {
    FolderScanner::Hooks hooks;
    hooks.wanted = &ScreenshotWatcher::isMedia;
    hooks.order = [](QList<FolderEntry>& files) {
        std::stable_sort(
            files.begin(), files.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.createdNs < b.createdNs; });
    };
    hooks.openFailed = [this](const QString& why) {
        qCWarning(lineLog, "Cannot watch %s: %s", qUtf8Printable(this->folder()),
                  qUtf8Printable(why));
    };
    hooks.known = [this] { return known_; };
    hooks.listed = [this](std::optional<FolderScanner::Scan> scan) { adopt(std::move(scan)); };
    scanner_ = new FolderScanner(std::move(hooks), this);
    scanner_->setFolder(standardized(folder));
}

void ScreenshotWatcher::start() {
    scanner_->start();
}

void ScreenshotWatcher::stop() {
    scanner_->stop();
}

void ScreenshotWatcher::refresh() {
    scanner_->refresh();
}

void ScreenshotWatcher::ignore(const QString& path) {
    ignored_.insert(standardized(path), scanner_->listingsBegun());
}

QList<FolderEntry> ScreenshotWatcher::fresh(const FolderScanner::Scan& scan) const {
    QList<FolderEntry> fresh;
    // The listing left out what was known; at the first look, what is older than the watcher
    // was there before it.
    for (const FolderEntry& file : scan.files) {
        const bool seen = !known_ && file.createdNs < launchNs_;
        if (!seen && !ignored_.contains(file.path))
            fresh.append(file);
    }
    return fresh;
}

// An ignored file stays ignored until a listing begun after it was ignored no longer finds it.
// A listing begun earlier may simply have missed a file written while it ran.
void ScreenshotWatcher::forgetIgnoredGone(const FolderScanner::Scan& scan) {
    ignored_.removeIf([&](const QHash<QString, quint64>::iterator& it) {
        return it.value() < scan.number && !scan.paths.contains(it.key());
    });
}

void ScreenshotWatcher::adopt(std::optional<FolderScanner::Scan> scan) {
    // A folder that could not be listed tells nothing: what was known stays known, so the
    // folder coming back is not taken for a folder full of new files.
    if (!scan) {
        emit looked(false);
        return;
    }
    const bool first = !known_;
    const QList<FolderEntry> settled = settled_.settle(fresh(*scan), scan->endings);
    forgetIgnoredGone(*scan);
    if (known_)
        FolderScanner::release(std::move(*known_));
    known_ = std::move(scan->paths);
    for (const QString& path : settled_.heldPaths())
        known_->remove(path);

    for (const FolderEntry& file : settled)
        callIfSet(onNew_, file.path);
    if (!first && onChange_)
        onChange_();
    if (settled_.wantsLookSoon())
        scanner_->lookAgainSoon();
    emit looked(true);
}

} // namespace quillane
