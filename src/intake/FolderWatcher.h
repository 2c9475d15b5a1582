#pragma once

#include "intake/FolderScanner.h"
#include "intake/FolderWatchStore.h"
#include "intake/SettledFiles.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class QTimer;

namespace quillane {

// Watches one watched folder: learns what it holds when it starts (its baseline), then
// reports every picture file added to it through `onNew`, once, in listing order. It looks
// 0.2 s after a burst of change events and every 30 s in any case. It never copies, moves or
// deletes anything. A folder that cannot be found or opened makes it stale; its owner then
// replaces it. Main thread only.
class FolderWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int heartbeatMs = 30'000;
    static inline const QSet<QString> imageExtensions{
        QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
        QStringLiteral("heic"), QStringLiteral("tif"),  QStringLiteral("tiff"),
        QStringLiteral("gif"),  QStringLiteral("webp")};

    // Keeps a copy of the entry; later changes to the store do not reach this watcher.
    FolderWatcher(const FolderWatchStore::Entry& entry,
                  std::function<void(const QString& path)> onNew, QObject* parent = nullptr);

    // Finds the folder and opens it for events; nothing while opening or watching.
    void start();
    // Ends watching; safe to call more than once. What is known stays known.
    void stop();
    // Looks at the folder now (what an event or the heartbeat leads to).
    void refresh();

    const FolderWatchStore::Entry& entry() const { return entry_; }
    bool isStale() const { return stale_; }
    bool isWatching() const { return scanner_->isWatching(); }

    // Whether a name has a picture extension, in any case.
    static bool isPicture(const QString& name);

signals:
    // After every look: `listed` false when the folder could not be listed.
    void looked(bool listed);

private:
    void beginWatching();
    void cannotOpen(const QString& why);
    void startHeartbeat();
    void heartbeat();
    void adopt(std::optional<FolderScanner::Scan> scan);
    void takeBaseline(FolderScanner::Scan& scan);
    void reportNew(FolderScanner::Scan& scan);
    void log(const QString& text) const;

    FolderWatchStore::Entry entry_;
    std::function<void(const QString&)> onNew_;
    FolderScanner* scanner_;
    QTimer* heartbeat_ = nullptr;
    bool heartbeatTicked_ = false;
    std::optional<QString> scopeURL_; // the folder found at start()
    std::optional<QSet<QString>> known_;
    SettledFiles settled_;
    bool stale_ = false;
};

} // namespace quillane
