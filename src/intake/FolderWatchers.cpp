#include "intake/FolderWatchers.h"

#include "core/CallIfSet.h"
#include "core/QuillaneLog.h"
#include "intake/FolderWatcher.h"
#include "intake/Inbox.h"
#include "platform/SystemLog.h"

#include <QFileInfo>
#include <QPointer>

namespace quillane {

FolderWatchers::FolderWatchers(OnPicture onPicture, QObject* parent)
    : QObject(parent), onPicture_(std::move(onPicture)) {}

FolderWatchers::~FolderWatchers() {
    for (FolderWatcher* watcher : std::as_const(watchers_))
        watcher->stop();
}

bool FolderWatchers::keeps(const FolderWatcher& watcher,
                           const QList<FolderWatchStore::Entry>& entries) const {
    if (watcher.isStale())
        return false;
    return std::any_of(entries.begin(), entries.end(), [&](const FolderWatchStore::Entry& entry) {
        return entry.id == watcher.entry().id && entry.enabled;
    });
}

// A hand-edited list can name the pictures folder, or a folder around it: its pictures would
// come back as copies of copies (" 2", " 3", ...) for ever.
bool FolderWatchers::mayWatch(const FolderWatchStore::Entry& entry) {
    const std::optional<QString> folder = FolderWatchStore::resolve(entry.bookmark);
    if (!folder || FolderWatchStore::isWatchable(*folder))
        return true; // an unresolvable folder gets a watcher that goes stale and says so
    qCWarning(lineLog, "Will not watch %s: it is the pictures folder, or holds or lies in it",
              qUtf8Printable(*folder));
    return false;
}

void FolderWatchers::sync() {
    const QList<FolderWatchStore::Entry> entries = FolderWatchStore::entries();
    for (auto it = watchers_.begin(); it != watchers_.end();) {
        if (keeps(**it, entries)) {
            ++it;
            continue;
        }
        (*it)->stop();
        // Later: sync() may run from within one of the watcher's own callbacks.
        (*it)->deleteLater();
        it = watchers_.erase(it);
    }
    for (const FolderWatchStore::Entry& entry : entries) {
        if (!entry.enabled || watchers_.contains(entry.id) || !mayWatch(entry))
            continue;
        auto* watcher = new FolderWatcher(
            entry,
            [self = QPointer(this)](const QString& path) {
                if (self)
                    self->takeIn(path);
            },
            this);
        watchers_.insert(entry.id, watcher);
        watcher->start();
    }
}

void FolderWatchers::takeIn(const QString& path) {
    const std::optional<QString> copy = Inbox::copyImage(path);
    if (!copy) {
        QuillaneLog::write(QStringLiteral("Folder watch: could not take in ") +
                           QFileInfo(path).fileName());
        return;
    }
    callIfSet(onPicture_, *copy);
}

} // namespace quillane
