#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

namespace quillane {

// A back or forward chevron of the pager bar. A press steps once at once; held, it steps again
// after 0.35 s, then ever faster down to one step every 45 ms, until the button is let go
// (wherever the pointer has gone) or the stepper is hidden or destroyed.
class PagerStep : public QWidget {
    Q_OBJECT
public:
    enum class Direction { back, forward };

    static constexpr int holdDelayMs = 350;
    static constexpr double firstRamp = 0.13;
    static constexpr double rampFactor = 0.85;
    static constexpr double fastest = 0.045;

    PagerStep(Direction direction, std::function<void()> action, QWidget* parent = nullptr);

    Direction direction() const { return direction_; }
    void setLean(double lean);
    bool isHeld() const { return held_; }
    // The interval after `interval` in the ramp: 85 % of it, never below 45 ms.
    static double nextInterval(double interval);

    QSize sizeHint() const override { return {22, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void press();
    void release();
    void ramp(double interval);
    void step();

    Direction direction_;
    std::function<void()> action_;
    double lean_ = 0;
    bool held_ = false;
    QTimer timer_;
};

} // namespace quillane
