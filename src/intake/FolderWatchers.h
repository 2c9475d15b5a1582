#pragma once

#include "intake/FolderWatchStore.h"

#include <QHash>
#include <QObject>
#include <QUuid>
#include <functional>

namespace quillane {

class FolderWatcher;

// The running folder watchers, one for each enabled watched folder, brought in line with the
// stored list by sync(). Each new picture is copied into the pictures folder and the copy
// handed to `onPicture`. Main thread only.
class FolderWatchers : public QObject {
    Q_OBJECT
public:
    using OnPicture = std::function<void(const QString& copy)>;

    explicit FolderWatchers(OnPicture onPicture, QObject* parent = nullptr);
    ~FolderWatchers() override;

    // Stops the watchers whose entry is gone, switched off or stale, then starts one for every
    // enabled entry without one, except for a folder that must not be watched.
    void sync();

    FolderWatcher* watcher(const QUuid& id) const { return watchers_.value(id); }
    QList<QUuid> running() const { return watchers_.keys(); }

private:
    bool keeps(const FolderWatcher& watcher, const QList<FolderWatchStore::Entry>& entries) const;
    static bool mayWatch(const FolderWatchStore::Entry& entry);
    void takeIn(const QString& path);

    OnPicture onPicture_;
    QHash<QUuid, FolderWatcher*> watchers_;
};

} // namespace quillane
