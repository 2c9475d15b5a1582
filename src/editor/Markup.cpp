/*
 * Opens a file in the desktop's default application and reports later changes to it through
 * onSaved. The hand-out stores the URL and its modification date, then watches both the file and
 * its folder. Both kinds of event lead to one handler, which compares the date on disk with the
 * stored one and reports a difference. A new hand-out first ends the previous watch.
 */
#include "editor/Markup.h"

#include "core/CallIfSet.h"
#include "core/Line.h"
#include "platform/SystemLog.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace quillane {

Markup& Markup::shared() {
    static Markup* markup = new Markup;
    return *markup;
}

bool Markup::canEdit(const QUrl& url) {
    return Line::canMarkUp(url);
}

void Markup::openInPreview(const QUrl& url) {
    stopWatching();
    watched_ = url;
    // Read before the viewer starts, so even a very quick save differs from it.
    watchedDate_ = modified(url);
    QDesktopServices::openUrl(url);
    watch(url);
    qCInfo(lineLog, "Markup opened in the default viewer: %s", qUtf8Printable(url.fileName()));
}

void Markup::watch(const QUrl& url) {
    const QFileInfo file(url.toLocalFile());
    watcher_ = new QFileSystemWatcher(this);
    // A viewer may save by renaming a new file over the old one, which ends the file's own
    // watch: the folder is watched too, and the file added again after every event.
    if (!watcher_->addPath(file.absolutePath())) {
        delete watcher_;
        watcher_ = nullptr;
        return;
    }
    watcher_->addPath(file.absoluteFilePath());
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &Markup::folderChanged);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &Markup::folderChanged);
}

void Markup::folderChanged() {
    if (!watched_)
        return;
    const QString path = QFileInfo(watched_->toLocalFile()).absoluteFilePath();
    // After a rename over the old file the path has dropped out of the watcher's list; it is added
    // back once a file is there again.
    if (watcher_ && !watcher_->files().contains(path) && QFileInfo::exists(path))
        watcher_->addPath(path);
    const std::optional<QDateTime> now = modified(*watched_);
    // Events for other files in the folder end here. A deleted file gives nullopt, which differs
    // from the stored date once and then equals it.
    if (now == watchedDate_)
        return;
    watchedDate_ = now;
    qCInfo(lineLog, "Default viewer wrote back: %s", qUtf8Printable(watched_->fileName()));
    callIfSet(onSaved, *watched_);
}

void Markup::stopWatching() {
    delete watcher_;
    watcher_ = nullptr;
    watched_.reset();
    watchedDate_.reset();
}

std::optional<QDateTime> Markup::modified(const QUrl& url) {
    const QFileInfo info(url.toLocalFile());
    if (!info.exists())
        return std::nullopt;
    const QDateTime date = info.lastModified();
    return date.isValid() ? std::optional(date) : std::nullopt;
}

} // namespace quillane
