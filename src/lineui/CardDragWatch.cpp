/*
 * Polls the pointer during a drag and logs what changes. The constructor logs the starting side
 * and starts the timer; each tick then runs look(), which logs a crossing of the program's windows
 * and, once only, the offered data and files. The data is held by reference, so it must outlive
 * the watch, and ticks come only while an event loop runs.
 */
#include "lineui/CardDragWatch.h"

#include "core/QuillaneLog.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QWidget>

namespace quillane {

namespace {

// Often enough to see the pointer cross a window's edge, and only while a drag runs.
constexpr int lookEveryMs = 50;

QString yesNo(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

CardDragWatch::CardDragWatch(const QMimeData& offered, QList<QUrl> files, CanOpen canOpen, QPoint start)
    : offered_(offered), files_(std::move(files)), canOpen_(std::move(canOpen)), start_(start) {
    logContext(isInsideThisApp(start_));
    timer_.setInterval(lookEveryMs);
    connect(&timer_, &QTimer::timeout, this, &CardDragWatch::look);
    timer_.start();
}

// The frame geometry counts, so a window's title bar is inside too.
bool CardDragWatch::isInsideThisApp(const QPoint& global) {
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->frameGeometry().contains(global))
            return true;
    return false;
}

QString CardDragWatch::pasteboardLine(const QMimeData& offered) {
    // The drag offers one item, in every form it has.
    const int urls = offered.hasUrls() ? int(offered.urls().size()) : 0;
    return QStringLiteral("Drag pasteboard: 1 item(s), %1 url(s), types [%2]")
        .arg(urls)
        .arg(offered.formats().join(QLatin1Char('+')));
}

QString CardDragWatch::fileLine(const QUrl& url, bool openable) {
    const QFileInfo info(url.toLocalFile());
    // The five strings go in with one arg() call, so a file name that itself contains "%2" is not
    // filled in by a later one.
    return QStringLiteral("Drag file: %1 at %2, exists %3, readable %4, openable %5, folder %6")
        .arg(info.fileName(), info.absolutePath(), yesNo(info.exists()), yesNo(info.isReadable()),
             yesNo(openable), yesNo(info.isDir()));
}

void CardDragWatch::look() {
    const QPoint at = QCursor::pos();
    logContext(isInsideThisApp(at));
    // Waits until the pointer leaves its starting point, so a press that never moves logs no file
    // details.
    if (!loggedPasteboard_ && at != start_)
        logPasteboard();
}

void CardDragWatch::logContext(bool inside) {
    // lastInside_ starts empty and so equals neither true nor false, which makes the first call
    // log even when the pointer is outside.
    if (lastInside_ == inside)
        return;
    lastInside_ = inside;
    QuillaneLog::write(inside ? QStringLiteral("Drag context: inside this app — nothing accepts it")
                              : QStringLiteral("Drag context: outside this app, offering copy"));
}

void CardDragWatch::logPasteboard() {
    loggedPasteboard_ = true;
    QuillaneLog::write(pasteboardLine(offered_));
    for (const QUrl& url : files_)
        QuillaneLog::write(fileLine(url, canOpen_ ? canOpen_(url) : true));
}

} // namespace quillane
