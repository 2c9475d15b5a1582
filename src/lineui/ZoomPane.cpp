/*
 * Stacks the card, the slider and the pin, and polls the pointer while shown. Show and hide events
 * start and stop the timer, and each tick compares the pointer with the window's upward frame. A
 * change of hovering fades the slider; inside the frame the tick then has the ZoomWindow choose
 * and set the cursor. The last cursor note is kept so that only a change of choice is logged.
 */
#include "lineui/ZoomPane.h"

#include "core/QuillaneLog.h"
#include "lineui/OpacitySlider.h"
#include "lineui/PinButton.h"
#include "lineui/UpwardCoordinates.h"
#include "lineui/ZoomWindow.h"

#include <QCursor>
#include <QGraphicsOpacityEffect>
#include <QWindow>

namespace quillane {

namespace {

QString yesNo(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

ZoomPane::ZoomPane(QWidget* host, PinButton* pin, OpacitySlider* opacity)
    : host_(host), pin_(pin), opacity_(opacity), cardEffect_(new QGraphicsOpacityEffect(this)) {
    pointerLocation = [] { return UpwardCoordinates::fromQt(QPointF(QCursor::pos())); };
    setAttribute(Qt::WA_TranslucentBackground);
    // Siblings stack in the order they are parented, so the card must come first to lie under the
    // slider and the pin.
    host_->setParent(this);
    opacity_->setParent(this);
    pin_->setParent(this);
    // Whole opacity draws the card directly; the effect's off-screen pass is only paid for
    // while the card is see-through.
    cardEffect_->setEnabled(false);
    host_->setGraphicsEffect(cardEffect_);
    connect(opacity_, &OpacitySlider::opacityChanged, this, &ZoomPane::setCardAlpha);
    opacity_->setAlpha(0);
    timer_.setInterval(tickMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ZoomPane::tickCursor);
    layoutChildren();
}

void ZoomPane::layoutChildren() {
    host_->setGeometry(rect());
    const int side = pin_->sizeHint().width();
    // Laid out from the right edge: at width 640 with a pin 24 wide, the pin starts at 602 and the
    // slider at 510, both centred on y 26.
    const QRect pin(width() - pinInset - side, pinInset, side, side);
    pin_->setGeometry(pin);
    const int pinMiddle = pinInset + side / 2;
    opacity_->setGeometry(pin.left() - sliderGap - sliderWidth, pinMiddle - sliderHeight / 2, sliderWidth,
                          sliderHeight);
}

void ZoomPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

// A disabled effect keeps an opacity of its own (Qt starts it at 0.7), so disabled has to be read
// as 1.
qreal ZoomPane::cardAlpha() const { return cardEffect_->isEnabled() ? cardEffect_->opacity() : 1.0; }

void ZoomPane::setCardAlpha(qreal alpha) {
    cardEffect_->setOpacity(alpha);
    cardEffect_->setEnabled(alpha < 1.0);
}

void ZoomPane::updateSliderVisibility() { opacity_->fadeTo(hovering && pin_->isPinned); }

ZoomWindow* ZoomPane::zoomWindow() const { return qobject_cast<ZoomWindow*>(window()); }

void ZoomPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startPolling();
}

void ZoomPane::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    stopPolling();
}

void ZoomPane::startPolling() {
    if (timer_.isActive())
        return;
    timer_.start();
    // The first look is taken at once, not 33 ms after the window appears.
    tickCursor();
}

void ZoomPane::stopPolling() {
    // Cleared before the slider is updated, so that it fades out. The emptied note makes the first
    // tick of the next showing count as a change.
    hovering = false;
    updateSliderVisibility();
    timer_.stop();
    lastCursorNote_.clear();
    unsetCursor();
}

void ZoomPane::tickCursor() {
    ZoomWindow* window = zoomWindow();
    if (!window)
        return;
    const QPointF pointer = pointerLocation();
    const bool inside = window->upwardFrame().contains(pointer);
    if (inside != hovering) {
        hovering = inside;
        updateSliderVisibility();
    }
    if (!inside) {
        if (lastCursorNote_ != QLatin1String("out")) {
            lastCursorNote_ = QStringLiteral("out");
            unsetCursor();
            if (logsCursor)
                QuillaneLog::write(QStringLiteral("Zoom cursor: pointer out"));
        }
        return;
    }
    // During a drag the cursor set by the press must stay; applyCursor would turn the closed hand
    // into an open one.
    if (window->moveFrom() || window->resizeEdge())
        return;
    // The topLeft of an upward frame is its lower left corner: a pointer at 500,300 over a frame
    // at 100,50 is window point 400,250.
    const QPointF inWindow = pointer - window->upwardFrame().topLeft();
    const ZoomWindow::CursorChoice choice = window->applyCursor(inWindow);
    if (choice.note == lastCursorNote_)
        return;
    lastCursorNote_ = choice.note;
    if (!logsCursor)
        return;
    const QWidget* hit = window->hitView(inWindow);
    const bool took = hit && hit->cursor().shape() == choice.cursor;
    QuillaneLog::write(QStringLiteral("Zoom cursor: %1, took %2, pinned %3")
                           .arg(choice.note, yesNo(took), yesNo(window->isPinned())));
}

} // namespace quillane
