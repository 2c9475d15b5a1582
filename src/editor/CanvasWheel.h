#pragma once

#include <QDateTime>

class QWheelEvent;

namespace quillane {

class EditorCanvasView;

// The canvas's wheel: a notched wheel (no pixel deltas, no scroll phase) zooms on the 5 %
// grid; a touchpad (pixel deltas) or a phased scroll pans, ×10 when imprecise, Shift turning a
// vertical scroll sideways. Each writes its trace line to the text log.
class CanvasWheel {
public:
    explicit CanvasWheel(EditorCanvasView& canvas);

    void handle(const QWheelEvent& event);

    // The shortest text that reads back as the same double, with ".0" on whole numbers.
    static QString roundTrip(double value);

private:
    void zoom(double dy, double dx, bool precise);
    void pan(double dy, double dx, bool precise, bool shift, int phase);

    EditorCanvasView& canvas_;
    QDateTime lastWheelLog_ = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    QDateTime lastPanLog_ = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    int burstCount_ = 0;
    double burstTravel_ = 0;
};

} // namespace quillane
