#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>

namespace quillane {

// The windows on the screen as the window manager stacks them (EWMH), read once when asked.
// Rectangles are in the root window's device pixels.
class WindowStack {
public:
    struct Window {
        // The client window (for our own windows: the window Qt made).
        quint32 id = 0;
        // Its frame: the client's rectangle grown by _NET_FRAME_EXTENTS.
        QRect frame;
        // The application's name as the clipboard names origins: the class part of
        // WM_CLASS, else its instance part; empty when the window gives none.
        QString owner;
        qint64 pid = 0;
        // An ordinary window: normal or dialog type, not kept above the others.
        bool ordinary = true;
        // _NET_WM_WINDOW_OPACITY as a fraction; 1 when the window does not set it.
        double alpha = 1;
    };

    // The mapped windows of the current desktop, front first: the window manager's clients
    // (_NET_CLIENT_LIST_STACKING) with `ownWindows` (windows of this program, unmanaged ones
    // included) put in their places by the root window's stacking order. Minimised windows
    // and those on other desktops are left out. Without a window manager: the root's mapped
    // children. Empty without an X display.
    static QList<Window> frontToBack(const QList<quint32>& ownWindows = {});

    // Asks the window manager to make the window active (a _NET_ACTIVE_WINDOW request).
    static void activate(quint32 window);
};

} // namespace quillane
