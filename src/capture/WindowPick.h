#pragma once

#include "capture/PickableWindow.h"
#include "platform/WindowStack.h"

#include <QList>
#include <QPointF>
#include <optional>

namespace quillane {

// The windows a capture can pick, listed once when it begins, and the one under a point.
class WindowPick {
public:
    // The pickable windows on the screen, front first: other programs' ordinary windows and
    // this program's visible windows (`ownWindows`: their X ids), each at least 40 × 40 points
    // and more than 1% opaque. Never fails; no display gives an empty list.
    static QList<PickableWindow> windows(const QList<quint32>& ownWindows);
    // The same rules over a given stack (front first, frames in root pixels).
    static QList<PickableWindow> pickable(const QList<WindowStack::Window>& stack,
                                          qint64 ownPid, const QList<quint32>& ownWindows);

    // The first window whose frame holds the point: left and bottom edges in, right and top
    // edges out.
    static std::optional<PickableWindow> window(const QPointF& point,
                                                const QList<PickableWindow>& windows);
    static bool holds(const QRectF& frame, const QPointF& point);
};

} // namespace quillane
