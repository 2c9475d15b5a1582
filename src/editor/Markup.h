#pragma once

#include <QDateTime>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

class QFileSystemWatcher;

namespace quillane {

// Hands a picture or PDF the built-in editor does not take to the desktop's default viewer,
// and notices the viewer's saves so the card showing the file can refresh. One file is
// watched at a time, until the next hand-out or the end of the process.
class Markup : public QObject {
    Q_OBJECT
public:
    static Markup& shared();

    // Pictures and PDFs by their extension; the file is not read.
    static bool canEdit(const QUrl& url);

    // Opens the file in its default application (xdg-open, never a shell) and watches it.
    void openInPreview(const QUrl& url);

    // Told, on the main thread, when the file handed out (or written by the editor) changed
    // on disk: once per new modification date, and once when the file goes.
    std::function<void(const QUrl&)> onSaved;

    // The file last handed out; none while nothing is watched.
    std::optional<QUrl> watched() const { return watched_; }
    void stopWatching();

    static std::optional<QDateTime> modified(const QUrl& url);

private:
    Markup() = default;
    void watch(const QUrl& url);
    void folderChanged();

    std::optional<QUrl> watched_;
    std::optional<QDateTime> watchedDate_;
    QFileSystemWatcher* watcher_ = nullptr;
};

} // namespace quillane
