#pragma once

#include <QSlider>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace quillane {

// How see-through the pinned preview's card is, 0.3 to 1.0 (the slider counts hundredths).
// It fades in and out as a whole; below half its alpha it lets clicks through to the card
// and no longer counts as a control.
class OpacitySlider : public QSlider {
    Q_OBJECT
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha)
public:
    static constexpr qreal minimum = 0.3;
    static constexpr qreal maximum = 1.0;
    static constexpr int fadeMs = 120;

    OpacitySlider();

    qreal opacity() const { return value() / 100.0; }
    // Clamped to 0.3…1.0; a value that is not a number counts as 1.0.
    void setOpacity(qreal opacity);

    qreal alpha() const;
    void setAlpha(qreal alpha);
    // Fades to 1 or 0 over 0.12 s.
    void fadeTo(bool shown);

signals:
    void opacityChanged(qreal opacity);

private:
    QGraphicsOpacityEffect* effect_;
    QPropertyAnimation* fade_;
};

} // namespace quillane
