#pragma once

#include <QRegion>
#include <memory>

class QWidget;

namespace quillane {

class ServerCanvas;

// The frames of a moving line drawn by the X server. While all a frame shows are pictures
// placed, turned or faded (the panel's backdrop, the rope, the cards' kept pictures), the
// frame is painted into a PictureRecorder and the server lays those pictures again, so the
// pixels of a frame never cross to the server and Qt's backing store is neither painted nor
// flushed. Anything else on the frame and it goes the usual way.
//
// What the server drew is not in Qt's backing store: once the motion ends, settle() has Qt
// paint it again, so that what Qt shows on an expose is the line as it now is.
class ServerFrames {
public:
    // `view` is what moves; it is drawn with its window and that window's other widgets.
    explicit ServerFrames(QWidget& view);
    ~ServerFrames();

    // Draws `region` (the view's coordinates) on the server; false, drawing nothing, when the
    // frame holds more than pictures or the server cannot.
    bool present(const QRegion& region);
    void settle();

    bool drewSinceSettled() const { return !drawn_.isEmpty(); }

private:
    ServerCanvas* canvasFor(QWidget& window, double pixelRatio);

    QWidget& view_;
    std::unique_ptr<ServerCanvas> canvas_;
    bool unavailable_ = false;
    QRegion drawn_; // the window's coordinates
};

} // namespace quillane
