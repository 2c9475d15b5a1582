/*
 * Converts between y-up global points, Qt's y-down global points and the X root window's device
 * pixels. The flip reads the primary screen afresh at each call, so a y-up value kept across a
 * change of screens may no longer lead back to the same place. The pixel conversions scale about a
 * screen's own top-left corner, so they depend on which screen a rectangle is matched with.
 */
#include "platform/ScreenSpace.h"

#include <QGuiApplication>
#include <QScreen>

namespace quillane {

double ScreenSpace::flipHeight() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return 0;
    const QRect geometry = primary->geometry();
    return geometry.y() + geometry.height();
}

QPointF ScreenSpace::fromQt(const QPointF& point) {
    return QPointF(point.x(), flipHeight() - point.y());
}

QPointF ScreenSpace::toQt(const QPointF& point) {
    return QPointF(point.x(), flipHeight() - point.y());
}

QRectF ScreenSpace::fromQt(const QRectF& rect) {
    // The lower edge in Qt's terms becomes the new y: with a flip height of 1080, y 100 and height
    // 50 give 930.
    return QRectF(rect.x(), flipHeight() - rect.y() - rect.height(), rect.width(), rect.height());
}

QRectF ScreenSpace::toQt(const QRectF& rect) {
    // The flip is its own inverse.
    return fromQt(rect);
}

QRectF ScreenSpace::frame(const QScreen* screen) {
    return screen ? fromQt(QRectF(screen->geometry())) : QRectF();
}

// Qt scales a screen about its own top-left corner, which keeps its device-pixel position.
QRect ScreenSpace::nativeGeometry(const QScreen* screen) {
    if (!screen)
        return {};
    const QRect geometry = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    return QRect(geometry.topLeft(),
                 QSize(qRound(geometry.width() * ratio), qRound(geometry.height() * ratio)));
}

QRectF ScreenSpace::nativeToQt(const QRect& pixels) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QScreen* chosen = nullptr;
    for (const QScreen* screen : screens)
        if (nativeGeometry(screen).contains(pixels.center())) {
            chosen = screen;
            break;
        }
    // Reached when the centre lies on no screen, as with a rectangle hanging mostly off the
    // desktop.
    if (!chosen)
        for (const QScreen* screen : screens)
            if (nativeGeometry(screen).intersects(pixels)) {
                chosen = screen;
                break;
            }
    if (!chosen)
        return QRectF(pixels);
    const QPointF origin = chosen->geometry().topLeft();
    const qreal ratio = chosen->devicePixelRatio();
    // On a screen at x 1920 with ratio 2, pixel 2120 becomes 1920 + 200 / 2 = 2020.
    return QRectF(origin + QPointF(pixels.topLeft() - origin) / ratio,
                  QSizeF(pixels.size()) / ratio);
}

QRectF ScreenSpace::qtToNative(const QRectF& rect, const QScreen* screen) {
    if (!screen)
        return rect;
    const QPointF origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    return QRectF(origin + (rect.topLeft() - origin) * ratio, rect.size() * ratio);
}

} // namespace quillane
