#pragma once

// A real system tray (trayer) on the test's display, and the program's icon in it.

#include "app/RunningApp.h"

#include <QProcess>
#include <QTest>
#include <optional>
#include <xcb/xcb.h>

namespace quillane::test {

// Whether a system tray owns the selection that tray icons look for.
inline bool trayIsRunning() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const QByteArray name = "_NET_SYSTEM_TRAY_S0";
    auto* atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.constData()),
                                       nullptr);
    bool owned = false;
    if (atom) {
        auto* owner =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
        std::free(atom);
    }
    xcb_disconnect(connection);
    return owned;
}

// A tray on the display for the length of a test, 24 high at the right end of an edge. It
// reserves no room: other tests on the display keep the whole screen.
class Tray {
public:
    enum class Edge { top, bottom };

    explicit Tray(Edge edge) {
        process_.start("trayer", {"--edge", edge == Edge::top ? "top" : "bottom", "--align", "right",
                                  "--SetDockType", "true", "--SetPartialStrut", "false", "--widthtype",
                                  "request", "--height", "24"});
    }
    ~Tray() {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    bool waitUntilReady() { return process_.waitForStarted(5000) && QTest::qWaitFor(trayIsRunning, 5000); }

private:
    QProcess process_;
};

inline QList<quint32> windowsOf(RunningApp& app, const QStringList& criteria = {}) {
    QList<quint32> windows;
    const QString found =
        runTool("xdotool", QStringList{"search", "--pid", QString::number(app.process().processId())} + criteria);
    for (const QString& line : found.split('\n', Qt::SkipEmptyParts))
        windows.append(line.toUInt());
    return windows;
}

// The program's icon in the tray: its small window that is on screen.
inline std::optional<QRect> trayIcon(RunningApp& app) {
    for (quint32 window : windowsOf(app)) {
        const WindowInfo info = describeWindow(window);
        if (info.viewable && info.geometry.width() <= 64 && info.geometry.height() <= 64)
            return info.geometry;
    }
    return std::nullopt;
}

} // namespace quillane::test
