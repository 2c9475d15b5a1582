#pragma once

#include <QList>
#include <QMimeData>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <optional>

namespace quillane {

// Follows the pointer while a card's drag runs its own loop, and writes what the drag met to
// the text log: whether the pointer is over a window of this program (where nothing accepts
// the card) or another program's, each time that changes, and on the first move what the
// drag offers and the state of each file it carries.
class CardDragWatch : public QObject {
public:
    // Whether a file can be opened where it lies; without one, every file counts as openable.
    using CanOpen = std::function<bool(const QUrl&)>;

    CardDragWatch(const QMimeData& offered, QList<QUrl> files, CanOpen canOpen, QPoint start);

    // Over one of our own visible windows.
    static bool isInsideThisApp(const QPoint& global);
    // "Drag pasteboard: …" for what `offered` carries.
    static QString pasteboardLine(const QMimeData& offered);
    // "Drag file: …" for one carried file.
    static QString fileLine(const QUrl& url, bool openable);

private:
    void look();
    void logContext(bool inside);
    void logPasteboard();

    const QMimeData& offered_;
    QList<QUrl> files_;
    CanOpen canOpen_;
    QPoint start_;
    std::optional<bool> lastInside_;
    bool loggedPasteboard_ = false;
    QTimer timer_;
};

} // namespace quillane
