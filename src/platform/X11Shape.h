#pragma once

#include <QRegion>
#include <QtGlobal>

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
};

} // namespace quillane
