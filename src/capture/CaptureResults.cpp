/*
 * Turns a finished choice on the overlay into a picture, text or a restored frame. Areas and the
 * program's own windows are cut from the frozen backdrop, other programs' windows are grabbed from
 * the live screen, and both routes, like long pictures, end in commit. The backdrop belongs to the
 * open capture, so a cut comes before close(), while a live grab comes after it, once the window
 * can repaint. Words are recognised on a worker thread, and the answer goes back to the overlay on
 * the main thread.
 */
#include "capture/CaptureResults.h"

#include "capture/CaptureSession.h"
#include "capture/CaptureSurface.h"
#include "capture/PictureCut.h"
#include "core/Localization.h"
#include "core/QuillaneLog.h"
#include "intake/ClipboardWatcher.h"
#include "intake/Inbox.h"
#include "intake/PictureText.h"
#include "platform/Graphemes.h"
#include "platform/Pasteboard.h"
#include "platform/ScreenGrab.h"
#include "platform/ScreenSpace.h"

#include <QApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace quillane {

namespace {

QString unreadable() {
    return Localization::localized("That area could not be read back from the screen.");
}

// One thread, so readings run one after another and never side by side. The pool is made on first
// use and never deleted, so no destructor waits for a running recognition at exit.
QThreadPool& readingPool() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setObjectName(QStringLiteral("app.quillane.capture.read"));
        return made;
    }();
    return *pool;
}

// Offers one clipboard item in two forms, the PNG bytes and the address of the written file, so
// the receiving program can take the one it understands. The address ends in CR LF, as the
// text/uri-list format asks.
void copyPicture(const QByteArray& png, const QString& path) {
    auto* item = new QMimeData;
    item->setData(QStringLiteral("image/png"), png);
    // The list alone: QMimeData::setUrls would add a plain-text copy of the address.
    item->setData(QStringLiteral("text/uri-list"),
                  QUrl::fromLocalFile(path).toEncoded() + QByteArrayLiteral("\r\n"));
    item->setData(ClipboardWatcher::ourWrite, QByteArrayLiteral("1"));
    Pasteboard::general().write(item);
}

void grabWindowLater(CaptureSession& session, const PickableWindow& window,
                     const std::optional<QString>& from, bool editAfter) {
    // Lets the window system catch up with the overlay's closing before the wait begins. Qt
    // handles pending events in here, so other handlers may run before this returns.
    QApplication::sync();
    QPointer<CaptureSession> self(&session);
    // The session is the timer's context: if it is destroyed first, the grab is dropped and self
    // is never used empty. The window and its owner's name are copied, since the caller's
    // references may be gone by then.
    QTimer::singleShot(CaptureResults::repaintMs, &session, [self, window, from, editAfter] {
        const ScreenGrab::Answer answer = ScreenGrab::windowImage(window.id);
        if (const auto* error = std::get_if<ScreenGrabError>(&answer)) {
            self->report(*error);
            return;
        }
        CaptureResults::commit(*self, std::get<QImage>(answer), from, editAfter);
    });
}

std::optional<QString> ownerOf(const PickableWindow& window) {
    return window.owner.isEmpty() ? std::nullopt : std::optional(window.owner);
}

} // namespace

// --- Pictures ---

void CaptureResults::finish(CaptureSession& session, const QRectF& rect,
                            std::optional<LastCapture::Kind> kind, bool editAfter) {
    // With no frozen picture there is nothing to cut from, so this counts as a cancel and shows no
    // alert.
    if (!session.backdrop() || !session.screen()) {
        QuillaneLog::write(QStringLiteral("Capture: cancelled"));
        session.close();
        return;
    }
    // Frame and picture are taken while the capture is still up; screen() and backdrop() have
    // nothing to give after close().
    const QRectF frame = ScreenSpace::frame(session.screen());
    const std::optional<QImage> picture = PictureCut::crop(*session.backdrop(), rect, frame);
    session.close();
    if (!picture) {
        session.report(unreadable());
        return;
    }
    // With no kind given, a rectangle equal to the frame counts as the whole screen: on a 1920 ×
    // 1080 screen at 0,0, the full rectangle is stored as screen and one 1900 wide as area.
    const LastCapture::Kind stored =
        kind.value_or(rect == frame ? LastCapture::Kind::screen : LastCapture::Kind::area);
    // Remembered only once the cut has worked, so a failed one leaves the earlier frame for Again.
    LastCapture::remember(stored, rect);
    commit(session, *picture, std::nullopt, editAfter);
}

void CaptureResults::pick(CaptureSession& session, const PickableWindow& window) {
    // Remembered before the grab, unlike an area, so Again can bring the frame back even when the
    // grab fails.
    LastCapture::remember(LastCapture::Kind::window, window.frame, window.id);
    if (window.isOwn) {
        takeOwnWindow(session, window, false);
        return;
    }
    session.close();
    QuillaneLog::write(QStringLiteral("Capture: window %1 of %2").arg(window.id).arg(window.owner));
    grabWindowLater(session, window, ownerOf(window), false);
}

// Shows the window as it was when the screen was frozen. It does not remember the frame; pick and
// edit do that before calling it.
void CaptureResults::takeOwnWindow(CaptureSession& session, const PickableWindow& window,
                                   bool editAfter) {
    if (!session.backdrop() || !session.screen()) {
        QuillaneLog::write(QStringLiteral("Capture: cancelled"));
        session.close();
        return;
    }
    const std::optional<QImage> picture =
        PictureCut::crop(*session.backdrop(), window.frame,
                         ScreenSpace::frame(session.screen()));
    session.close();
    QuillaneLog::write(
        QStringLiteral("Capture: own window %1 cut from the backdrop").arg(window.id));
    if (!picture) {
        session.report(unreadable());
        return;
    }
    commit(session, *picture, ownerOf(window), editAfter);
}

// An area takes the same road as finish with the editor asked for. A window follows pick's steps,
// own windows again being cut from the backdrop.
void CaptureResults::edit(CaptureSession& session, const CaptureTarget& target) {
    if (const auto* region = std::get_if<QRectF>(&target)) {
        finish(session, *region, std::nullopt, true);
        return;
    }
    const PickableWindow& window = std::get<PickableWindow>(target);
    LastCapture::remember(LastCapture::Kind::window, window.frame, window.id);
    if (window.isOwn) {
        takeOwnWindow(session, window, true);
        return;
    }
    session.close();
    grabWindowLater(session, window, std::nullopt, true);
}

// The selection is read before close() takes the overlay away. Without an overlay or a selection
// nothing is remembered, but the picture is still committed.
void CaptureResults::finishLong(CaptureSession& session, const QImage& picture) {
    if (CaptureSurface* surface = session.surface())
        if (const std::optional<QRectF> selection = surface->state().selection)
            LastCapture::remember(LastCapture::Kind::long_, *selection);
    session.close();
    commit(session, picture, std::nullopt, false);
}

QString CaptureResults::fileName(const QDateTime& at) {
    return Inbox::captureFileName(at);
}

// The file comes first, because the clipboard and the line both need its path; when encoding or
// writing fails, neither is touched.
bool CaptureResults::commit(CaptureSession& session, const QImage& picture,
                            const std::optional<QString>& from, bool editAfter) {
    const Inbox::CaptureFile file = Inbox::writeCapture(picture);
    if (file.failure == Inbox::CaptureFile::Failure::encoding) {
        session.report(Localization::localized("The picture could not be encoded."));
        return false;
    }
    if (file.failure == Inbox::CaptureFile::Failure::writing) {
        session.report(file.error);
        return false;
    }
    copyPicture(file.png, file.path);
    if (CaptureSession::services().acceptCapture)
        CaptureSession::services().acceptCapture(file.path, from);
    const QString name = QFileInfo(file.path).fileName();
    QuillaneLog::write(QStringLiteral("Capture: %1×%2 → %3")
                           .arg(picture.width())
                           .arg(picture.height())
                           .arg(name));
    // The editor opens on a later turn of the event loop, after the caller has finished. Path and
    // name are copied into the timer's function, and the session as context cancels it if
    // destroyed.
    if (editAfter)
        QTimer::singleShot(0, &session, [path = file.path, name] {
            if (CaptureSession::services().openInEditor)
                CaptureSession::services().openInEditor(path);
            QuillaneLog::write(QStringLiteral("Capture: editor opened on ") + name);
        });
    return true;
}

void CaptureResults::put(const QString& text) {
    auto* item = new QMimeData;
    put(text, *item);
    Pasteboard::general().write(item);
}

void CaptureResults::put(const QString& text, QMimeData& pasteboard) {
    // setText and setData replace only their own formats, so without this an earlier picture would
    // stay beside the new text.
    pasteboard.clear();
    pasteboard.setText(text);
    pasteboard.setData(ClipboardWatcher::ourWrite, QByteArrayLiteral("1"));
}

// --- Again ---

void CaptureResults::restoreLast(CaptureSession& session) {
    const std::optional<LastCapture> last = LastCapture::stored();
    if (!last)
        return;
    QuillaneLog::write(QStringLiteral("Capture again: ") + last->description());
    if (session.screen() && session.surface()) {
        const QRectF frame = ScreenSpace::frame(session.screen());
        // Only a real overlap counts: beside a frame from x 0 to 1920, a rectangle starting at x =
        // 1920 does not intersect and leads to a new capture.
        if (last->rect.intersects(frame)) {
            session.surface()->restore(last->rect);
            return;
        }
    }
    // The frame goes over as it was stored, also when it lies partly or wholly off every
    // screen: taking it captures whatever of the screen lies there.
    session.close();
    // begin does nothing while a capture is shown, hence the close before it. `last` is a local
    // copy and outlives that close.
    session.begin(last->rect, CaptureSession::screenFor(last->rect));
}

// --- Text ---

void CaptureResults::read(CaptureSession& session, const QRectF& rect) {
    // The overlay may be gone by the time the words are recognised, so it is held by a pointer
    // that empties itself.
    QPointer<CaptureSurface> surface(session.surface());
    if (!session.backdrop() || !session.screen()) {
        // An empty answer ends the overlay's waiting state; it then shows that nothing was found.
        if (surface)
            surface->showReading(std::nullopt);
        return;
    }
    const std::optional<QImage> picture =
        PictureCut::crop(*session.backdrop(), rect, ScreenSpace::frame(session.screen()));
    if (!picture) {
        if (surface)
            surface->showReading(std::nullopt);
        return;
    }
    LastCapture::remember(LastCapture::Kind::words, rect);
    QThreadPool& pool = readingPool();
    pool.start([surface, picture = *picture] {
        const QString text = PictureText::recognize(picture);
        // The worker only carries the pointer along. It is tested and used on the main thread,
        // where the widget is also deleted, so the two cannot overlap.
        QMetaObject::invokeMethod(
            qApp, [surface, text] { if (surface) surface->showReading(text); },
            Qt::QueuedConnection);
    });
}

// `text` is used again after close(), so it must not refer to something that goes away with the
// capture. The log gets the number of characters, not the words.
void CaptureResults::finishText(CaptureSession& session, const QString& text) {
    put(text);
    session.close();
    if (CaptureSession::services().hangText)
        CaptureSession::services().hangText(text);
    QuillaneLog::write(QStringLiteral("Capture text: %1 character(s) on the line")
                           .arg(Graphemes::count(text)));
}

void CaptureResults::finishColour(CaptureSession& session, const QString& value) {
    put(value);
    session.close();
    if (CaptureSession::services().hangText)
        CaptureSession::services().hangText(value);
    QuillaneLog::write(QStringLiteral("Capture colour: %1 on the line").arg(value));
}

} // namespace quillane
