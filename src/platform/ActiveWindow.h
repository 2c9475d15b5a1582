#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QSocketNotifier;
struct xcb_connection_t;

namespace quillane {

// The window in front, as the window manager announces it in _NET_ACTIVE_WINDOW on the root
// window. Follows PropertyNotify events on a connection of its own, so nothing is polled;
// the X server is asked about a window only when the active window changes (or on refresh).
class ActiveWindow : public QObject {
    Q_OBJECT
public:
    struct Front {
        quint32 window = 0;
        // The application's name: the class part of WM_CLASS, else its instance part.
        QString name;
        // _NET_WM_PID, 0 when the window does not tell.
        qint64 pid = 0;
        // A desktop window (_NET_WM_WINDOW_TYPE_DESKTOP): the file manager's desktop.
        bool isDesktop = false;

        bool belongsToThisProcess() const;
    };

    static ActiveWindow& shared();

    // Opens its own connection to $DISPLAY; without one it never reports a window.
    ActiveWindow();
    ~ActiveWindow() override;

    bool isConnected() const;

    // The window in front as last announced; nothing when no window is active.
    const std::optional<Front>& front() const { return front_; }
    // Asks the X server now, updates front() and reports a change like an event would.
    std::optional<Front> refresh();

    // Asks the window manager to bring the window to the front and give it the keyboard
    // (an EWMH _NET_ACTIVE_WINDOW request, as a pager makes it). False without a connection.
    bool activate(quint32 window);

    // The name of the last application other than this process that was in front;
    // nothing until one has been seen.
    const std::optional<QString>& lastOtherName() const { return lastOtherName_; }

signals:
    // The active window changed; front() holds the new one.
    void frontChanged();

private:
    struct Atoms;

    void readEvents();
    bool isActiveWindowChange(const void* event) const;
    void update(std::optional<Front> front);
    std::optional<Front> askActiveWindow() const;
    std::optional<Front> describe(quint32 window) const;

    xcb_connection_t* connection_ = nullptr;
    quint32 root_ = 0;
    std::unique_ptr<Atoms> atoms_;
    QSocketNotifier* notifier_ = nullptr;
    std::optional<Front> front_;
    std::optional<QString> lastOtherName_;
};

} // namespace quillane
