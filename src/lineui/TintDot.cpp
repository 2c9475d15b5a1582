/*
 * Builds a small round button for one note tint, with a tooltip worded for the state it is in, and
 * paints it as a filled circle whose rim tells whether the tint is on.
 */
#include "lineui/TintDot.h"

#include "core/Localization.h"
#include "core/NoteTint.h"
#include "core/VuxTokens.h"
#include "uikit/LinePalette.h"
#include "platform/Appearance.h"

#include <QPainter>

namespace quillane {

TintDot::TintDot(NoteTintChoice choice, bool on, QWidget* parent)
    : QAbstractButton(parent), choice_(choice), on_(on) {
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::NoFocus);
    const QString format = on ? QStringLiteral("Stop watching %@ notes") : QStringLiteral("Watch %@ notes");
    // The tint's name goes in after the lookup, so both sentences are looked up with the
    // placeholder still in them.
    setToolTip(Localization::string(format).replace(QStringLiteral("%@"), label(choice)));
    setAccessibleName(rawValue(choice));
}

void TintDot::paintEvent(QPaintEvent*) {
    const bool dark = Appearance::isDark();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF circle(0, 0, 11, 11);
    circle.moveCenter(QRectF(rect()).center());
    const std::optional<NoteTint> tint = noteTintFromRawValue(rawValue(choice_));
    painter.setBrush(background(tint, dark));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(circle);
    QColor rim = on_ ? Vux::clay() : LinePalette::primary(dark);
    if (!on_)
        rim.setAlphaF(0.25);
    const double width = on_ ? 1.5 : 0.75;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(rim, width));
    // Drawn half a pen inside, the rim ends at the fill's edge: 1.5 wide is inset by 0.75.
    painter.drawEllipse(circle.adjusted(width / 2, width / 2, -width / 2, -width / 2));
}

} // namespace quillane
