#pragma once

#include <QRect>

class QScreen;

namespace quillane {

// What the show-and-hide logic and the pointer tick do to the line's window. The line panel
// is the one real implementation; the logic is written against this so that it can be run
// without a window.
class PanelControl {
public:
    virtual ~PanelControl() = default;

    // Shows the window in front of the others without taking the focus.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    virtual bool isOnScreen() const = 0;
    virtual void setFullyOpaque() = 0;

    // While true, clicks go through the window to whatever lies beneath it.
    virtual void setIgnoresMouseEvents(bool ignores) = 0;
    virtual bool ignoresMouseEvents() const = 0;

    // Hangs the window across the top of the screen, as deep as the showing deck needs.
    virtual void place(QScreen* screen) = 0;
    // The screen the window was last placed on; none before the first placement.
    virtual QScreen* placedScreen() const = 0;
    // In global coordinates (top-left origin).
    virtual QRect frame() const = 0;
};

} // namespace quillane
