#pragma once

#include <QTimer>
#include <QWidget>

class QScreen;

namespace quillane {

class CaptureSurface;

// The window the capture overlay lives in: frameless, left alone by the window manager,
// exactly over one screen and above everything, taking the keyboard while it is up.
class CaptureOverlayWindow : public QWidget {
    Q_OBJECT
public:
    CaptureOverlayWindow(QScreen* screen, CaptureSurface* surface);
    ~CaptureOverlayWindow() override;

    CaptureSurface* surface() const { return surface_; }
    // Shows the window and takes the keyboard; the capture key's own grab holds it until
    // its key is released, so the grab is tried again for a moment.
    void present();
    bool holdsKeyboard() const { return holdsKeyboard_; }
    void releaseKeyboard();

private:
    void tryKeyboardGrab();

    CaptureSurface* surface_;
    QTimer grabRetry_;
    int grabTries_ = 0;
    bool holdsKeyboard_ = false;
};

} // namespace quillane
