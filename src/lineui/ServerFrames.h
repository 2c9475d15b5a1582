#pragma once

#include "lineui/WidgetSnapshots.h"
#include "platform/PictureRecorder.h"

#include <QList>
#include <QRegion>
#include <memory>
#include <optional>

class QWidget;

namespace quillane {

class ServerCanvas;

// The frames of a moving line drawn by the X server. While all a frame shows are pictures
// placed, turned or faded (the panel's backdrop, the rope, the cards' kept pictures), the
// frame is painted into a PictureRecorder and the server lays those pictures again, so the
// pixels of a frame never cross to the server and Qt's backing store is neither painted nor
// flushed. A small widget that paints text or lines (the pager's) is laid as a picture of
// itself (WidgetSnapshots); anything else of the kind on the view or its window and the frame
// goes the usual way.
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
    // The frame with each refusing widget's pictures replaced by a snapshot of it; none when
    // the view or its window refused.
    std::optional<QList<PictureRecorder::Placed>> withSnapshots(const PictureRecorder& recorder,
                                                                QWidget& window, double pixelRatio);

    QWidget& view_;
    std::unique_ptr<ServerCanvas> canvas_;
    bool unavailable_ = false;
    WidgetSnapshots snapshots_;
    QRegion drawn_; // the window's coordinates
};

} // namespace quillane
