/*
 * Paints a small fixed-size button from its symbol, its picked flag and the button's own held and
 * enabled states. The setters for the symbol and the picked flag ask for a repaint, and paintEvent
 * reads everything afresh, the dark appearance included.
 */
#include "editor/ToolChip.h"

#include "editor/EditorInk.h"
#include "editor/EditorSymbols.h"
#include "platform/Appearance.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quillane {

ToolChip::ToolChip(const QString& symbol, const QString& tip, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol) {
    setTip(tip);
    setFixedSize(30, 26);
    // Clicking the chip leaves keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void ToolChip::setPicked(bool picked) {
    picked_ = picked;
    update();
}

void ToolChip::setTip(const QString& tip) {
    setToolTip(tip);
    setAccessibleName(tip);
}

void ToolChip::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    update();
}

void ToolChip::paintEvent(QPaintEvent*) {
    const bool dark = Appearance::isDark();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Picked wins over held: clay at 0.15 opacity rather than the label colour at 0.08.
    if (picked_ || isDown()) {
        QColor fill = picked_ ? EditorInk::clay() : EditorInk::label(dark, 0.08);
        if (picked_)
            fill.setAlphaF(0.15f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(body, 7, 7);
    }
    // A picked chip stays clay even when disabled.
    const QColor tint = picked_ ? EditorInk::clay() : (isEnabled() ? EditorInk::label(dark) : EditorInk::label(dark, 0.32));
    // Centred in 30 × 26: (30 − 16) / 2 is 7 and (26 − 16) / 2 is 5.
    EditorSymbols::paint(painter, symbol_, QRectF(7, 5, 16, 16), tint);
    if (hint) {
        QFont font = this->font();
        font.setPixelSize(7);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(EditorInk::label(dark, picked_ ? 0.62 : 0.5));
        const QFontMetricsF metrics(font);
        const QSizeF size(metrics.horizontalAdvance(*hint), metrics.height());
        painter.drawText(QRectF(width() - 2.5 - size.width(), height() - 1.5 - size.height(), size.width(), size.height()),
                         Qt::AlignRight | Qt::AlignBottom, *hint);
    }
}

} // namespace quillane
