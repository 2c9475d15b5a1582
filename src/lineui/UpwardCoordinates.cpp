/*
 * Mirrors y about the bottom edge of the primary screen while x passes unchanged, so the same
 * subtraction serves in both directions.
 */
#include "lineui/UpwardCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

namespace quillane {

qreal UpwardCoordinates::baseline() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return 0;
    const QRect frame = primary->geometry();
    // QRect::bottom() is one less than this sum and would put the conversions off by one.
    return frame.y() + frame.height();
}

QPointF UpwardCoordinates::toQt(QPointF upward) { return {upward.x(), baseline() - upward.y()}; }

QPointF UpwardCoordinates::fromQt(QPointF qt) { return {qt.x(), baseline() - qt.y()}; }

QRectF UpwardCoordinates::toQt(const QRectF& upward) {
    // A rectangle's origin changes from its lower to its upper edge, so the height comes off too:
    // baseline 1080, y 100, height 50 gives 930.
    return {upward.x(), baseline() - upward.y() - upward.height(), upward.width(), upward.height()};
}

QRectF UpwardCoordinates::fromQt(const QRectF& qt) {
    return {qt.x(), baseline() - qt.y() - qt.height(), qt.width(), qt.height()};
}

QPointF UpwardCoordinates::inWindowToQt(QPointF upward, qreal windowHeight) {
    return {upward.x(), windowHeight - upward.y()};
}

QPointF UpwardCoordinates::inWindowFromQt(QPointF qt, qreal windowHeight) {
    return {qt.x(), windowHeight - qt.y()};
}

} // namespace quillane
