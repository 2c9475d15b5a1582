#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

class QScreen;

namespace quillane {

// Where the band at the top of a screen lies that a resting pointer brings the line down
// from. Screens here have no notch; the band is the strip that the desktop's top panel takes
// from the screen's available area, or a strip of the usual menu-bar height when nothing
// takes the top.
class TriggerBand {
public:
    static constexpr int fallbackHeight = 24;

    static int bandHeight(const QRect& frame, const QRect& available);
    // In global coordinates, top-left origin.
    static QRect menuBar(const QRect& frame, const QRect& available);
    static QRect menuBar(const QScreen* screen);
    // No screen has a notch: always none.
    static std::optional<QRect> notch(const QScreen* screen);
    static bool hasNotch();
    // Whether the window at that point is the desktop's top panel itself, not a tray icon in
    // it nor any window above it.
    static bool isMenuBar(const QPoint& point);
};

} // namespace quillane
