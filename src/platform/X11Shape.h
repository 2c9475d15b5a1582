#pragma once

#include <QRegion>
#include <QtGlobal>
#include <cstdint>

namespace quillane {

// The X input shape of a window of this program: where clicks land on it rather than going
// through to the windows beneath. Unlike QWidget::setMask, which cuts the window's drawing
// (the bounding shape), this leaves what is drawn alone. Does nothing off X11.
class X11Shape {
public:
    // Clicks land only inside `region` (window coordinates); an empty region lets every
    // click through.
    static void setInputRegion(quintptr window, const QRegion& region);
    // Clicks land anywhere on the window again.
    static void clearInputRegion(quintptr window);
    // The window exists only inside `region` (window coordinates, device pixels): outside,
    // the windows beneath show and a grab of the root reads them.
    static void setShownRegion(quintptr window, const QRegion& region);
    static void clearShownRegion(quintptr window);

private:
    static void setRegion(quintptr window, const QRegion& region, uint8_t kind);
    static void clearRegion(quintptr window, uint8_t kind);
};

} // namespace quillane
