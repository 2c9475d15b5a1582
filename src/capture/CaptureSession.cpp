/*
 * Holds the application's one set of capture hooks and picks the screen for a capture, by pointer
 * or by rectangle.
 */
#include "capture/CaptureSession.h"

#include "platform/ScreenSpace.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace quillane {

CaptureServices& CaptureSession::services() {
    static CaptureServices hooks;
    return hooks;
}

QScreen* CaptureSession::screenUnderPointer() {
    const QPoint pointer = QCursor::pos();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(pointer))
            return screen;
    // The pointer may lie in no screen's geometry; the primary screen stands in then.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        return primary;
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.first();
}

QScreen* CaptureSession::screenFor(const QRectF& rect) {
    const QPointF centre = rect.center();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRectF frame = ScreenSpace::frame(screen);
        // The upper limits are exclusive: with frames 0 to 1920 and 1920 to 3840, a centre at x =
        // 1920 belongs to the second.
        if (centre.x() >= frame.left() && centre.x() < frame.right() && centre.y() >= frame.top() &&
            centre.y() < frame.bottom())
            return screen;
    }
    return screenUnderPointer();
}

} // namespace quillane
