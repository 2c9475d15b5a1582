#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

class QScreen;

namespace quillane {

// The two coordinate spaces of the screen capture, and the one place that turns one into the
// other. The capture keeps its rectangles in global points with the origin at the bottom-left
// corner of the primary screen and y growing upwards ("y-up"); Qt draws and reads the pointer
// in global points with y growing downwards from the top of the virtual desktop. The X server
// speaks in device pixels of the root window.
class ScreenSpace {
public:
    // Qt's global points → y-up, and back. Both hinge on the primary screen's bottom edge.
    static QPointF fromQt(const QPointF& point);
    static QPointF toQt(const QPointF& point);
    static QRectF fromQt(const QRectF& rect);
    static QRectF toQt(const QRectF& rect);

    // A screen's frame in y-up points.
    static QRectF frame(const QScreen* screen);
    // The screen's rectangle in the X root window's device pixels.
    static QRect nativeGeometry(const QScreen* screen);
    // A rectangle of device pixels of the root window, in Qt's global points on the screen
    // that holds its centre (else the first screen whose pixels it meets, else unscaled).
    static QRectF nativeToQt(const QRect& pixels);
    // A rectangle in Qt's global points on `screen`, in root-window device pixels.
    static QRectF qtToNative(const QRectF& rect, const QScreen* screen);

    // The top edge of the primary screen in y-up terms: the height that flips y.
    static double flipHeight();
};

} // namespace quillane
