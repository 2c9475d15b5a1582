/*
 * Computes selection rectangles while the pointer draws, resizes or moves them, and finds which
 * handle it is on. Everything is y-up, so y() is the bottom edge and y() plus the height the top.
 * A ratio is width over height; when one is set, corner drags and reshaped() both go through
 * rectangle(), which also keeps the result within the bounds. Edge drags with a ratio grow evenly
 * about the selection's middle line instead. Nothing here keeps state: each call works from the
 * rectangle and points passed in.
 */
#include "capture/SelectionGeometry.h"

#include <QLineF>
#include <algorithm>
#include <array>
#include <cmath>

namespace quillane {

namespace {

using Handle = SelectionGeometry::Handle;

// The order handle() tests in. Corners come first, so they win over edges when a small selection
// puts both within reach.
constexpr std::array allHandles{Handle::topLeft, Handle::topRight, Handle::bottomLeft,
                                Handle::bottomRight, Handle::top,   Handle::bottom,
                                Handle::left,    Handle::right};

double minX(const QRectF& r) { return r.x(); }
double maxX(const QRectF& r) { return r.x() + r.width(); }
double minY(const QRectF& r) { return r.y(); }
double maxY(const QRectF& r) { return r.y() + r.height(); }
double midX(const QRectF& r) { return r.x() + r.width() / 2; }
double midY(const QRectF& r) { return r.y() + r.height() / 2; }

QRectF spanning(double left, double bottom, double right, double top) {
    return QRectF(left, bottom, right - left, top - bottom);
}

bool ownsLeft(Handle h) { return h == Handle::topLeft || h == Handle::bottomLeft || h == Handle::left; }
bool ownsRight(Handle h) { return h == Handle::topRight || h == Handle::bottomRight || h == Handle::right; }
bool ownsBottom(Handle h) { return h == Handle::bottomLeft || h == Handle::bottomRight || h == Handle::bottom; }
bool ownsTop(Handle h) { return h == Handle::topLeft || h == Handle::topRight || h == Handle::top; }

// Moves only the edges the handle owns. A dragged edge stops smallestExtent short of the opposite
// one, so the rectangle cannot turn over. Bounds play no part here.
QRectF resizedFreely(const QRectF& rect, Handle h, QPointF p) {
    double left = minX(rect), right = maxX(rect), bottom = minY(rect), top = maxY(rect);
    if (ownsLeft(h))
        left = std::min(p.x(), maxX(rect) - SelectionGeometry::smallestExtent);
    if (ownsRight(h))
        right = std::max(p.x(), left + SelectionGeometry::smallestExtent);
    if (ownsBottom(h))
        bottom = std::min(p.y(), maxY(rect) - SelectionGeometry::smallestExtent);
    if (ownsTop(h))
        top = std::max(p.y(), bottom + SelectionGeometry::smallestExtent);
    return spanning(left, bottom, right, top);
}

QPointF oppositeCorner(const QRectF& rect, Handle h) {
    switch (h) {
    case Handle::topLeft: return {maxX(rect), minY(rect)};
    case Handle::topRight: return {minX(rect), minY(rect)};
    case Handle::bottomLeft: return {maxX(rect), maxY(rect)};
    // Stands for bottomRight; resized() sends only corners here.
    default: return {minX(rect), maxY(rect)};
    }
}

// The opposite side and the middle height stay put; the height follows from the width. Take (100,
// 100, 200 × 100), ratio 2, the right handle and bounds 300 high. The pointer at x 500 gives 400 ×
// 200 from y 50; at x 900 the height 400 exceeds the 300 available, so the result is 600 × 300.
QRectF resizedSideways(const QRectF& rect, Handle h, QPointF p, double r, const QRectF& bounds) {
    double width = std::max(h == Handle::right ? p.x() - minX(rect) : maxX(rect) - p.x(),
                            SelectionGeometry::smallestExtent);
    // Twice the smaller distance from the middle to a bound, as the rectangle grows both ways at
    // once.
    const double tallest = 2 * std::min(maxY(bounds) - midY(rect), midY(rect) - minY(bounds));
    double height = width / r;
    if (height > tallest) {
        height = std::max(tallest, SelectionGeometry::smallestExtent);
        width = r * height;
    }
    const double x = h == Handle::right ? minX(rect) : maxX(rect) - width;
    return QRectF(x, midY(rect) - height / 2, width, height);
}

// The same turned by a quarter: the height follows the pointer, the width is height times ratio,
// and the middle x stays.
QRectF resizedUpright(const QRectF& rect, Handle h, QPointF p, double r, const QRectF& bounds) {
    double height = std::max(h == Handle::top ? p.y() - minY(rect) : maxY(rect) - p.y(),
                             SelectionGeometry::smallestExtent);
    const double widest = 2 * std::min(maxX(bounds) - midX(rect), midX(rect) - minX(bounds));
    double width = height * r;
    if (width > widest) {
        width = std::max(widest, SelectionGeometry::smallestExtent);
        height = width / r;
    }
    const double y = h == Handle::top ? minY(rect) : maxY(rect) - height;
    return QRectF(midX(rect) - width / 2, y, width, height);
}

} // namespace

// Spans a rectangle from the fixed corner a towards b. With a ratio it takes the larger fit that
// covers the drag: from (0, 0) to (100, 80) at ratio 2 it is 160 × 80. If only 120 is free to the
// right, both sides shrink by 0.75 to 120 × 60.
QRectF SelectionGeometry::rectangle(QPointF a, QPointF b, std::optional<double> ratio,
                                    const QRectF& bounds) {
    const double dx = std::abs(b.x() - a.x());
    const double dy = std::abs(b.y() - a.y());
    double w = dx, h = dy;
    if (ratio) {
        w = std::max(dx, dy * *ratio);
        h = w / *ratio;
    }
    // Room is measured from a in the direction of the drag only, since a does not move.
    const double roomX = b.x() >= a.x() ? maxX(bounds) - a.x() : a.x() - minX(bounds);
    const double roomY = b.y() >= a.y() ? maxY(bounds) - a.y() : a.y() - minY(bounds);
    if (w > roomX || h > roomY) {
        // One factor for both sides keeps the ratio. The 1.0 avoids dividing by zero, and the
        // zeros below give an empty rectangle when a lies past the bound it is dragged towards.
        const double k = std::min(roomX / std::max(w, 1.0), roomY / std::max(h, 1.0));
        w = std::max(w * k, 0.0);
        h = std::max(h * k, 0.0);
    }
    const double x = a.x() <= b.x() ? a.x() : a.x() - w;
    const double y = a.y() <= b.y() ? a.y() : a.y() - h;
    return QRectF(x, y, w, h);
}

QRectF SelectionGeometry::resized(const QRectF& rect, Handle handle, QPointF p,
                                  std::optional<double> ratio, const QRectF& bounds) {
    if (!ratio)
        return resizedFreely(rect, handle, p);
    switch (handle) {
    case Handle::left:
    case Handle::right:
        return resizedSideways(rect, handle, p, *ratio, bounds);
    case Handle::top:
    case Handle::bottom:
        return resizedUpright(rect, handle, p, *ratio, bounds);
    default:
        // A corner drag may cross the opposite corner, and the rectangle then continues on its
        // other side.
        return rectangle(oppositeCorner(rect, handle), p, ratio, bounds);
    }
}

// Keeps the size and stops at the screen's edges: on a screen 1000 wide, a 200 wide selection
// shifted to x 900 ends at 800. If it is larger than the screen, the right and top edges line up.
QRectF SelectionGeometry::moved(const QRectF& rect, QPointF travel, const QRectF& screen) {
    const QRectF shifted = rect.translated(travel);
    const double x = std::min(std::max(shifted.x(), minX(screen)), maxX(screen) - rect.width());
    const double y = std::min(std::max(shifted.y(), minY(screen)), maxY(screen) - rect.height());
    return QRectF(x, y, rect.width(), rect.height());
}

// Keeps the lower left corner and, if there is room, the width: 300 × 100 at ratio 1.5 becomes 300
// × 200. With only 150 free above the corner it shrinks to 225 × 150. None without a ratio or a
// width.
std::optional<QRectF> SelectionGeometry::reshaped(const QRectF& selection,
                                                  std::optional<double> ratio,
                                                  const QRectF& bounds) {
    if (!ratio || selection.width() <= 0)
        return std::nullopt;
    const QPointF from(minX(selection), minY(selection));
    return rectangle(from, from + QPointF(selection.width(), selection.width() / *ratio), ratio,
                     bounds);
}

QPointF SelectionGeometry::handlePoint(const QRectF& r, Handle handle) {
    switch (handle) {
    case Handle::topLeft: return {minX(r), maxY(r)};
    case Handle::topRight: return {maxX(r), maxY(r)};
    case Handle::bottomLeft: return {minX(r), minY(r)};
    case Handle::bottomRight: return {maxX(r), minY(r)};
    case Handle::top: return {midX(r), maxY(r)};
    case Handle::bottom: return {midX(r), minY(r)};
    case Handle::left: return {minX(r), midY(r)};
    case Handle::right: return {maxX(r), midY(r)};
    }
    return {};
}

std::optional<SelectionGeometry::Handle> SelectionGeometry::handle(QPointF viewPoint,
                                                                   const QRectF& selection,
                                                                   const QRectF& screenFrame) {
    // The selection is global but the pointer is in view points, so the screen's origin is taken
    // off. In y-up points topLeft() is the lower left corner. On a screen starting at x 1440, a
    // selection at 1500 is compared at 60.
    const QRectF local = selection.translated(-screenFrame.topLeft());
    for (const Handle handle : allHandles)
        if (QLineF(handlePoint(local, handle), viewPoint).length() <= grabRadius)
            return handle;
    return std::nullopt;
}

// Opposite handles share a shape; the F diagonal runs from upper left to lower right.
Qt::CursorShape SelectionGeometry::cursor(Handle handle) {
    switch (handle) {
    case Handle::topLeft:
    case Handle::bottomRight:
        return Qt::SizeFDiagCursor;
    case Handle::topRight:
    case Handle::bottomLeft:
        return Qt::SizeBDiagCursor;
    case Handle::left:
    case Handle::right:
        return Qt::SizeHorCursor;
    case Handle::top:
    case Handle::bottom:
        return Qt::SizeVerCursor;
    }
    return Qt::ArrowCursor;
}

} // namespace quillane
