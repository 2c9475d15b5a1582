#pragma once

#include "capture/PickableWindow.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <memory>
#include <optional>

namespace quillane {

class CaptureSurface;

// The steps every capture self-test check takes with an overlay: a surface that is never shown,
// keys and clicks handed straight to it, the event loop run to a deadline, and the surface
// drawn into a picture whose pixels are read with y growing upwards.
class SurfaceDriver {
public:
    // 2 × 2 opaque white.
    static std::optional<QImage> blankImage();
    // A never-shown surface over `backdrop` (the blank picture when none) on the primary screen,
    // its frame at (0, 0) with the screen's size, every request going nowhere; nullptr when
    // there is no screen.
    static std::unique_ptr<CaptureSurface> testSurface(const std::optional<QImage>& backdrop = {},
                                                       const QList<PickableWindow>& windows = {});
    // A y-up global point as a point of the surface (minus its screen's origin).
    static QPointF surfacePoint(const CaptureSurface& surface, const QPointF& screenPoint);
    // The Qt key behind a physical key number of the ANSI layout the checks name their keys by
    // (0 A, 13 W, 14 E, 16 Y, 17 T, 34 I, 36 Return, 37 L, 46 M, 49 Space, 53 Esc, 76 keypad
    // Enter); none for any other number.
    static std::optional<int> qtKey(int keyCode);
    // A key press with these characters; a key number without a Qt key delivers nothing.
    static void key(CaptureSurface& surface, int keyCode, const QString& characters);
    // A left press and release at a surface point (y-up); with a click count of 2 one double
    // click press and no release.
    static void click(CaptureSurface& surface, const QPointF& surfacePoint, int clickCount = 1);
    // Runs the event loop until `seconds` have passed.
    static void settle(double seconds = 0.1);
    // The surface drawn at its screen's device pixel ratio.
    static QImage picture(CaptureSurface& surface);
    // The pixel under a y-up surface point of a drawn picture: column trunc(x × scale), row
    // trunc((height − y) × scale) from the top; an invalid colour outside the picture.
    static QColor pixel(const QImage& picture, const QPointF& yUpPoint);
};

} // namespace quillane
