#pragma once

#include <QSlider>
#include <functional>

namespace quillane {

// A slider that tells a live drag from a finished change: `isBeingDragged` while the mouse is
// down on it, and `onCommit` once after each press ends, a click on the groove included.
// Values are the slider's integer steps ÷ 100.
class ValueSlider : public QSlider {
    Q_OBJECT
public:
    explicit ValueSlider(QWidget* parent = nullptr);

    bool isBeingDragged = false;
    std::function<void()> onCommit;

    double doubleValue() const { return value() / 100.0; }
    void setDoubleValue(double value);
    void setDoubleRange(double minimum, double maximum);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace quillane
