/*
 * Lets an integer slider carry fractional values as hundredths, and reports the end of a drag
 * through onCommit.
 */
#include "editor/ValueSlider.h"

#include "core/CallIfSet.h"

#include <QMouseEvent>
#include <cmath>

namespace quillane {

ValueSlider::ValueSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    // The range comes first, since QSlider clamps values to it: 4 is stored as 400.
    setDoubleRange(1, 40);
    setDoubleValue(4);
    setTracking(true);
    setFixedWidth(84);
    setFocusPolicy(Qt::NoFocus);
}

void ValueSlider::setDoubleValue(double value) {
    const QSignalBlocker quiet(this);
    setValue(int(std::lround(value * 100)));
}

void ValueSlider::setDoubleRange(double minimum, double maximum) {
    const QSignalBlocker quiet(this);
    setRange(int(std::lround(minimum * 100)), int(std::lround(maximum * 100)));
}

void ValueSlider::mousePressEvent(QMouseEvent* event) {
    // Set first, as the base class may change the value during the press.
    isBeingDragged = true;
    QSlider::mousePressEvent(event);
}

void ValueSlider::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    if (!isBeingDragged)
        return;
    // Cleared before onCommit, which thus sees the drag as over.
    isBeingDragged = false;
    callIfSet(onCommit);
}

} // namespace quillane
