/*
 * Turns one held left press into a run of action calls that speeds up, and draws the chevron that
 * is pressed. press() steps and arms a single-shot timer, and ramp() steps and arms it again with
 * a shorter wait until the floor is reached, where the timer repeats step() by itself. The stages
 * share one timer, so each drops the former connection before making its own; release() ends the
 * run.
 */
#include "lineui/PagerStep.h"

#include "core/CallIfSet.h"
#include "uikit/LinePalette.h"
#include "platform/Appearance.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace quillane {

PagerStep::PagerStep(Direction direction, std::function<void()> action, QWidget* parent)
    : QWidget(parent), direction_(direction), action_(std::move(action)) {
    setFixedSize(sizeHint());
    setCursor(Qt::ArrowCursor);
    timer_.setTimerType(Qt::PreciseTimer);
}

void PagerStep::setLean(double lean) {
    if (lean_ == lean)
        return;
    lean_ = lean;
    update();
}

double PagerStep::nextInterval(double interval) {
    return std::max(interval * rampFactor, fastest);
}

void PagerStep::step() {
    callIfSet(action_);
}

void PagerStep::press() {
    if (held_)
        return;
    held_ = true;
    step();
    timer_.disconnect();
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { ramp(firstRamp); });
    timer_.start(holdDelayMs);
}

void PagerStep::ramp(double interval) {
    step();
    // The action that just ran may have hidden the stepper, and hiding calls release(). Going on
    // would start the stopped timer again.
    if (!held_)
        return;
    // From 0.13 the waits are about 0.11, 0.094, 0.080, 0.068, 0.058 and 0.049 s; the next
    // product, 0.042, is raised to 0.045. The maximum returns the floor itself, so the comparison
    // below is met exactly then.
    const double next = nextInterval(interval);
    timer_.disconnect();
    if (next <= fastest) {
        timer_.setSingleShot(false);
        connect(&timer_, &QTimer::timeout, this, &PagerStep::step);
    } else {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this, next] { ramp(next); });
    }
    timer_.start(int(std::lround(next * 1000)));
}

void PagerStep::release() {
    held_ = false;
    timer_.stop();
    timer_.disconnect();
}

void PagerStep::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    press();
    event->accept();
}

void PagerStep::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        release();
    event->accept();
}

// A repeat must not outlive the bar that shows the stepper.
void PagerStep::hideEvent(QHideEvent* event) {
    release();
    QWidget::hideEvent(event);
}

void PagerStep::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(LinePalette::secondary(Appearance::isDark()), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF centre = QRectF(rect()).center() + QPointF(lean_, 0);
    const double half = 3.2;
    // The sideways offset of the two open ends; the tip takes the opposite one. For back the ends
    // lie 1.6 to the right and the tip 1.6 to the left.
    const double reach = direction_ == Direction::back ? 1.6 : -1.6;
    QPainterPath chevron;
    chevron.moveTo(centre + QPointF(reach, -half));
    chevron.lineTo(centre + QPointF(-reach, 0));
    chevron.lineTo(centre + QPointF(reach, half));
    painter.drawPath(chevron);
}

} // namespace quillane
