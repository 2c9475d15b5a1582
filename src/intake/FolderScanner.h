#pragma once

#include "intake/PictureEnding.h"
#include "platform/FolderEvents.h"
#include "platform/FolderListing.h"

#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

namespace quillane {

// The folder side of a watcher: opens the folder for change events off the main thread,
// turns a burst of events into one listing 0.2 s after its last event, runs at most one
// listing at a time off the main thread (with at most one more owed while it runs), and hands
// every listing back on the main thread. After stop(), an open or a listing still under way
// is dropped when it comes back (an opened descriptor is closed).
class FolderScanner : public QObject {
    Q_OBJECT
public:
    static constexpr int debounceMs = 200;
    // How soon a watcher that keeps a file back looks again (see SettledFiles).
    static constexpr int settleMs = 500;

    struct Scan {
        quint64 number = 0;       // listings begun up to and with this one
        QSet<QString> paths;      // every entry
        QList<FolderEntry> files; // the wanted regular files not known yet, in order
        // Of each of `files` by path; none at a listing without known paths.
        QHash<QString, PictureEnding::State> endings;
    };

    struct Hooks {
        // Which names are looked at closer; run on the listing thread.
        FolderListing::NameFilter wanted;
        // The paths known when a listing begins (none: every wanted file is new). Compared
        // on the listing thread, so a look at a large folder costs the main thread only
        // what is new in it.
        std::function<std::optional<QSet<QString>>()> known;
        // Puts the wanted files in order on the listing thread; none keeps the listing order.
        std::function<void(QList<FolderEntry>&)> order;
        std::function<void()> watching;
        std::function<void(const QString& why)> openFailed;
        std::function<void()> changeReported;
        // A listing, or none when the folder could not be listed.
        std::function<void(std::optional<Scan>)> listed;
    };

    FolderScanner(Hooks hooks, QObject* parent = nullptr);
    ~FolderScanner() override;

    void setFolder(const QString& folder) { folder_ = folder; }
    const QString& folder() const { return folder_; }

    // Opens the folder; nothing while it is being opened or watched.
    void start();
    void stop();
    // Lists the folder now, or once the listing under way is done.
    void refresh();
    // One listing after the debounce, unless more events come.
    void scheduleScan();
    // One more look soon, unless one is scheduled already.
    void lookAgainSoon();

    // Lets go of a large set or list on the listing thread instead of the main thread.
    template <typename T> static void release(T&& garbage) {
        releaseLater(std::function<void()>([kept = std::forward<T>(garbage)] {}));
    }

    bool isOpening() const { return opening_ != nullptr; }
    bool isWatching() const { return events_ != nullptr; }
    bool isStopped() const { return stopped_; }
    quint64 listingsBegun() const { return listingsBegun_; }

private:
    struct Listing {
        std::optional<FolderListing::Result> result;
        QHash<QString, PictureEnding::State> endings;
    };

    static void releaseLater(std::function<void()> holder);
    void opened();
    void listed(quint64 number);

    Hooks hooks_;
    QString folder_;
    FolderEvents* events_ = nullptr;
    QFutureWatcher<FolderEvents::Opened>* opening_ = nullptr;
    QFutureWatcher<Listing>* listing_ = nullptr;
    QTimer pending_;
    bool missed_ = false;
    bool stopped_ = false;
    quint64 listingsBegun_ = 0;
};

} // namespace quillane
