#pragma once

#include <QPointF>
#include <QRectF>
#include <Qt>
#include <optional>

namespace quillane {

// The rules that turn pointer positions into the capture overlay's selection. Rectangles and
// points are y-up global points (QRectF's y is the bottom edge, y + height the top), except the
// view point handed to handle(), which is y-up relative to the screen's bottom-left corner.
// A ratio is width over height; none is the free ratio.
class SelectionGeometry {
public:
    enum class Handle { topLeft, topRight, bottomLeft, bottomRight, top, bottom, left, right };

    static constexpr double smallestExtent = 8;
    static constexpr double grabRadius = 9;

    // The area drawn from the fixed corner `from` to the pointer, held to the ratio and
    // shrunk evenly to stay within the bounds.
    static QRectF rectangle(QPointF from, QPointF to, std::optional<double> ratio,
                            const QRectF& bounds);
    // The rectangle a press began with, resized by dragging `handle` to the pointer.
    static QRectF resized(const QRectF& rect, Handle handle, QPointF pointer,
                          std::optional<double> ratio, const QRectF& bounds);
    // The rectangle offset by `travel`, held on the screen.
    static QRectF moved(const QRectF& rect, QPointF travel, const QRectF& screen);
    // The selection refitted to a ratio: bottom-left corner and width kept.
    static std::optional<QRectF> reshaped(const QRectF& selection, std::optional<double> ratio,
                                          const QRectF& bounds);
    // The handle within the grab radius of a view point (corners first), if any.
    static std::optional<Handle> handle(QPointF viewPoint, const QRectF& selection,
                                        const QRectF& screenFrame);
    static QPointF handlePoint(const QRectF& rect, Handle handle);
    static Qt::CursorShape cursor(Handle handle);
};

} // namespace quillane
