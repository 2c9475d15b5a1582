/*
 * Filters the window stack down to what a capture can pick and finds the window under a point.
 * pickable() keeps the front-to-back order it is given, and window() depends on it, since the
 * first frame that holds the point wins.
 */
#include "capture/WindowPick.h"

#include "platform/ScreenSpace.h"

#include <QCoreApplication>

namespace quillane {

QList<PickableWindow> WindowPick::windows(const QList<quint32>& ownWindows) {
    return pickable(WindowStack::frontToBack(ownWindows), QCoreApplication::applicationPid(),
                    ownWindows);
}

QList<PickableWindow> WindowPick::pickable(const QList<WindowStack::Window>& stack, qint64 ownPid,
                                           const QList<quint32>& ownWindows) {
    QList<PickableWindow> listed;
    for (const WindowStack::Window& window : stack) {
        if (window.alpha <= 0.01)
            continue;
        const bool own = ownWindows.contains(window.id);
        // Only the windows the caller named stand for this program: the overlay and the
        // long capture's bar never do, whatever their process.
        if (!own && (window.pid == ownPid || !window.ordinary))
            continue;
        // The size limit applies to the converted frame: 60 root pixels that come to 30 points are
        // too narrow.
        const QRectF frame = ScreenSpace::fromQt(ScreenSpace::nativeToQt(window.frame));
        if (frame.width() < 40 || frame.height() < 40)
            continue;
        listed.append(PickableWindow{window.id, frame, window.owner, own});
    }
    return listed;
}

// With y pointing up, top() is the lower edge. A point on the border shared by two touching frames
// belongs to just one of them.
bool WindowPick::holds(const QRectF& frame, const QPointF& point) {
    return point.x() >= frame.left() && point.x() < frame.left() + frame.width() &&
           point.y() >= frame.top() && point.y() < frame.top() + frame.height();
}

std::optional<PickableWindow> WindowPick::window(const QPointF& point,
                                                 const QList<PickableWindow>& windows) {
    for (const PickableWindow& window : windows)
        if (holds(window.frame, point))
            return window;
    return std::nullopt;
}

} // namespace quillane
