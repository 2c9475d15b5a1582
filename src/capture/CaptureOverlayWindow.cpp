/*
 * Covers one screen with a bare top-level window, adopts the surface as its child and holds the
 * keyboard. present() shows the window and makes the first attempt at the grab, tryKeyboardGrab()
 * repeats by timer until it succeeds or runs out of tries, and releaseKeyboard() ends both the
 * grab and the retries.
 */
#include "capture/CaptureOverlayWindow.h"

#include "capture/CaptureSurface.h"
#include "platform/Compositor.h"

#include <QScreen>
#include <QWindow>

namespace quillane {

namespace {
constexpr int grabRetryMs = 20;
constexpr int grabTriesAtMost = 100;
} // namespace

CaptureOverlayWindow::CaptureOverlayWindow(QScreen* screen, CaptureSurface* surface)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowStaysOnTopHint),
      surface_(surface) {
    setObjectName(QStringLiteral("CaptureOverlayWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A see-through window needs an alpha channel from the start: the long capture clears
    // the area it follows, and a compositor then shows the live screen there.
    if (Compositor::isRunning())
        setAttribute(Qt::WA_TranslucentBackground);
    surface_->setParent(this);
    surface_->move(0, 0);
    setGeometry(screen->geometry());
    surface_->resize(size());
    // Forces the native window into being, so that windowHandle() exists and can be put on the
    // right screen.
    winId();
    if (QWindow* handle = windowHandle())
        handle->setScreen(screen);
    grabRetry_.setInterval(grabRetryMs);
    connect(&grabRetry_, &QTimer::timeout, this, &CaptureOverlayWindow::tryKeyboardGrab);
}

CaptureOverlayWindow::~CaptureOverlayWindow() {
    releaseKeyboard();
}

void CaptureOverlayWindow::present() {
    show();
    raise();
    activateWindow();
    surface_->setFocus(Qt::OtherFocusReason);
    grabTries_ = 0;
    tryKeyboardGrab();
}

void CaptureOverlayWindow::tryKeyboardGrab() {
    QWindow* handle = windowHandle();
    holdsKeyboard_ = handle && handle->setKeyboardGrabEnabled(true);
    // The first attempt counts too, so 100 tries 20 ms apart end after about two seconds.
    if (holdsKeyboard_ || ++grabTries_ >= grabTriesAtMost) {
        grabRetry_.stop();
        return;
    }
    if (!grabRetry_.isActive())
        grabRetry_.start();
}

void CaptureOverlayWindow::releaseKeyboard() {
    // Stopped first, so that a waiting retry cannot take the keyboard back after it was given
    // away.
    grabRetry_.stop();
    if (holdsKeyboard_)
        if (QWindow* handle = windowHandle())
            handle->setKeyboardGrabEnabled(false);
    holdsKeyboard_ = false;
}

} // namespace quillane
