/*
 * Holds two separate values: the opacity chosen with the slider, and the alpha with which the
 * slider itself is drawn. The first is the slider's own value in hundredths; the second lives in
 * the graphics effect and is driven by the fade.
 */
#include "lineui/OpacitySlider.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <cmath>

namespace quillane {

OpacitySlider::OpacitySlider()
    : QSlider(Qt::Horizontal), effect_(new QGraphicsOpacityEffect(this)),
      fade_(new QPropertyAnimation(this, "alpha", this)) {
    setRange(int(minimum * 100), int(maximum * 100));
    // Set before the connection below, so the starting value sends no opacityChanged.
    setValue(int(maximum * 100));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setGraphicsEffect(effect_);
    setAlpha(0);
    fade_->setDuration(fadeMs);
    connect(this, &QSlider::valueChanged, this, [this](int) { emit opacityChanged(opacity()); });
}

void OpacitySlider::setOpacity(qreal opacity) {
    // Infinities count as the maximum too.
    if (!std::isfinite(opacity))
        opacity = maximum;
    setValue(int(std::lround(std::clamp(opacity, minimum, maximum) * 100)));
}

qreal OpacitySlider::alpha() const { return effect_->opacity(); }

void OpacitySlider::setAlpha(qreal alpha) {
    effect_->setOpacity(alpha);
    setAttribute(Qt::WA_TransparentForMouseEvents, alpha < 0.5);
}

void OpacitySlider::fadeTo(bool shown) {
    const qreal target = shown ? 1.0 : 0.0;
    // A repeated call lets the running fade finish instead of starting its time again.
    if (fade_->state() == QAbstractAnimation::Running && fade_->endValue().toReal() == target)
        return;
    fade_->stop();
    if (alpha() == target)
        return;
    // Starts from the present alpha, so turning back halfway does not jump.
    fade_->setStartValue(alpha());
    fade_->setEndValue(target);
    fade_->start();
}

} // namespace quillane
