#pragma once

#include "intake/FolderScanner.h"
#include "intake/SettledFiles.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace quillane {

// Watches the pictures folder while the screenshot inbox is on and reports every new picture
// or screen recording once, oldest first, through `onNew`; after every later look it calls
// `onChange`, so that the line can let go of cards whose files have gone. Files that were
// there before the watcher was made are never reported, nor are files passed to ignore():
// the app's own writes, which their writers hang themselves. Main thread only.
class ScreenshotWatcher : public QObject {
    Q_OBJECT
public:
    static inline const QSet<QString> imageExtensions{
        QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
        QStringLiteral("heic"), QStringLiteral("tif"),  QStringLiteral("tiff"),
        QStringLiteral("gif"),  QStringLiteral("webp")};
    static inline const QSet<QString> recordingExtensions{QStringLiteral("mov"),
                                                          QStringLiteral("mp4")};

    // Does not watch yet.
    ScreenshotWatcher(const QString& folder, std::function<void(const QString& path)> onNew,
                      std::function<void()> onChange, QObject* parent = nullptr);

    // Opens the folder and starts watching; nothing while watching or opening.
    void start();
    // Stops watching; results still under way are dropped.
    void stop();
    // Looks at the folder now (what a change event leads to).
    void refresh();
    // The file at `path` is never reported while it stays in the folder. Its writer calls
    // this in the same main-thread step as the write.
    void ignore(const QString& path);

    const QString& folder() const { return scanner_->folder(); }
    bool isWatching() const { return scanner_->isWatching(); }

    // Whether a name has a picture or recording extension, in any case.
    static bool isMedia(const QString& name);

signals:
    // After every look: `listed` false when the folder could not be listed.
    void looked(bool listed);

private:
    void adopt(std::optional<FolderScanner::Scan> scan);
    QList<FolderEntry> fresh(const FolderScanner::Scan& scan) const;
    void forgetIgnoredGone(const FolderScanner::Scan& scan);

    FolderScanner* scanner_;
    std::function<void(const QString&)> onNew_;
    std::function<void()> onChange_;
    // Paths seen at the last look; none before the first.
    std::optional<QSet<QString>> known_;
    // Ignored paths, each with the number of listings begun when it was ignored.
    QHash<QString, quint64> ignored_;
    SettledFiles settled_;
    qint64 launchNs_;
};

} // namespace quillane
