#pragma once

#include <QList>
#include <QtGlobal>

class QWindow;

namespace quillane {

// Asks the window manager (EWMH) for what Qt's flags cannot say: a window shown on every
// desktop, and the keyboard handed back to another window; and stacks a window the manager
// does not handle.
class DesktopWindows {
public:
    // The shown window on all desktops (_NET_WM_DESKTOP 0xFFFFFFFF and _NET_WM_STATE_STICKY).
    static void keepOnEveryDesktop(QWindow* window);
    // Asks the window manager to activate that X window (a source of 2: a pager's request).
    static void activate(quint32 window);
    // Puts `lower`, a window the window manager does not handle (its stacking is ours), just
    // beneath the top-level frame of the lowest of `uppers` that shows, so that all of them
    // stay above it; nothing when none shows.
    static void stackBelow(QWindow* lower, const QList<QWindow*>& uppers);
};

} // namespace quillane
