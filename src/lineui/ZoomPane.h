#pragma once

#include <QPointF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class QGraphicsOpacityEffect;

namespace quillane {

class OpacitySlider;
class PinButton;
class ZoomWindow;

// The zoom window's content: the card, filling it, with the pin and the opacity slider over
// its top right corner. While the window shows, a 30 Hz look at the pointer tells whether it
// hovers (the slider shows only then, and only pinned) and lets the window set the cursor
// under it; hidden, nothing is looked at.
class ZoomPane : public QWidget {
    Q_OBJECT
public:
    static constexpr int tickMs = 33;
    static constexpr int pinInset = 14;
    static constexpr int sliderWidth = 84;
    static constexpr int sliderHeight = 16;
    static constexpr int sliderGap = 8;

    ZoomPane(QWidget* host, PinButton* pin, OpacitySlider* opacity);

    QWidget* host() const { return host_; }
    PinButton* pin() const { return pin_; }
    OpacitySlider* opacity() const { return opacity_; }

    bool hovering = false;
    // Where the pointer is, upwards; the desktop's pointer unless a renderer feeds its own.
    std::function<QPointF()> pointerLocation;
    bool logsCursor = true;
    const QString& lastCursorNote() const { return lastCursorNote_; }
    bool isPolling() const { return timer_.isActive(); }

    void layoutChildren();
    void updateSliderVisibility();
    void tickCursor();

    // The card's alpha (the pin and the slider stay opaque).
    qreal cardAlpha() const;
    void setCardAlpha(qreal alpha);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ZoomWindow* zoomWindow() const;
    void startPolling();
    void stopPolling();

    QWidget* host_;
    PinButton* pin_;
    OpacitySlider* opacity_;
    QGraphicsOpacityEffect* cardEffect_;
    QTimer timer_;
    QString lastCursorNote_;
};

} // namespace quillane
