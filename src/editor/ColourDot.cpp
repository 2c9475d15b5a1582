#include "editor/ColourDot.h"

#include "editor/EditorInk.h"
#include "editor/EditorMark.h"
#include "editor/SystemColour.h"
#include "platform/Appearance.h"

#include <QPainter>
#include <cmath>

namespace quillane {

namespace {

bool sameColour(const QColor& a, const QColor& b) {
    const QColor x = a.toRgb(), y = b.toRgb();
    return std::abs(x.redF() - y.redF()) < 0.004 && std::abs(x.greenF() - y.greenF()) < 0.004 &&
           std::abs(x.blueF() - y.blueF()) < 0.004;
}

// The colour as each appearance shows it: a named colour's light and dark values.
QList<QColor> appearances(const QColor& colour) {
    for (SystemColour::Name name : SystemColour::presets())
        if (sameColour(colour, SystemColour::colour(name, false)) || sameColour(colour, SystemColour::colour(name, true)))
            return {SystemColour::colour(name, false), SystemColour::colour(name, true)};
    return {colour};
}

} // namespace

ColourDot::ColourDot(const QColor& colour, bool isCustom, const QString& tip, QWidget* parent)
    : QAbstractButton(parent), colour(colour), isCustom(isCustom) {
    setTip(tip);
    setFixedSize(18, 18);
    setFocusPolicy(Qt::NoFocus);
}

void ColourDot::setTip(const QString& tip) {
    setToolTip(tip);
    setAccessibleName(tip);
}

bool ColourDot::matches(const QColor& a, const QColor& b) {
    if (!a.isValid() || !b.isValid())
        return a == b;
    for (const QColor& x : appearances(a))
        for (const QColor& y : appearances(b))
            if (sameColour(x, y))
                return true;
    return false;
}

void ColourDot::paintEvent(QPaintEvent*) {
    const bool dark = Appearance::isDark();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect()).adjusted(3, 3, -3, -3);
    if (isCustom && !borrowed) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(EditorInk::label(dark, 0.1));
    } else {
        painter.setPen(QPen(EditorInk::label(dark, 0.18), 1));
        painter.setBrush(borrowed.value_or(colour));
    }
    painter.drawEllipse(disc);
    if (isCustom) {
        QPen plus(borrowed ? EditorMark::contrastInk(*borrowed) : EditorInk::secondaryLabel(dark), 1.4);
        plus.setCapStyle(Qt::RoundCap);
        painter.setPen(plus);
        const QPointF c = disc.center();
        painter.drawLine(c - QPointF(3, 0), c + QPointF(3, 0));
        painter.drawLine(c - QPointF(0, 3), c + QPointF(0, 3));
    }
    if (isPicked) {
        painter.setPen(QPen(EditorInk::clay(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
    } else if (isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(EditorInk::label(dark, 0.1));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

} // namespace quillane
