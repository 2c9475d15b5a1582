/*
 * Draws a push button entirely through VuxPillButtonStyle, which supplies font, size and painting,
 * while the class itself tracks the pointer.
 */
#include "settings/PillButton.h"

#include "core/VuxPillButtonStyle.h"
#include "platform/Appearance.h"

#include <QPainter>
#include <cmath>

namespace quillane {

PillButton::PillButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setFont(VuxPillButtonStyle::font());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PillButton::sizeHint() const {
    const QSizeF size = VuxPillButtonStyle::sizeHint(text());
    // Rounded up so that the pill is never smaller than the style asks: 71.2 by 23.5 becomes 72 by
    // 24.
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void PillButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);
    VuxPillButtonStyle::paint(painter, QRectF(rect()), text(), isDown(), hovering_ && isEnabled(),
                              Appearance::isDark());
}

void PillButton::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    // The flag is read only while painting, so a change needs a repaint to show.
    update();
    QPushButton::enterEvent(event);
}

void PillButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    update();
    QPushButton::leaveEvent(event);
}

} // namespace quillane
