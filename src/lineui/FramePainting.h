#pragma once

class QPainter;
class QRegion;

namespace quillane {

// A widget whose painting needs no more than a painter and the region to paint: the frames of
// a motion (ServerFrames) can then have it paint without Qt's widget painting around it.
class FramePainting {
public:
    // Paints what the widget itself shows in `region` (its own coordinates), its children
    // left out, as its paint event does.
    virtual void paintFrame(QPainter& painter, const QRegion& region) = 0;

protected:
    ~FramePainting() = default;
};

} // namespace quillane
