/*
 * Draws a pin, filled or plain by `isPinned`, and passes clicks on to `onPress`. The click handler
 * itself leaves the flag alone; refresh() is what brings the tooltip and the picture in line with
 * it, so it has to follow a change of the flag.
 */
#include "lineui/PinButton.h"

#include "core/CallIfSet.h"
#include "core/Localization.h"
#include "core/VuxTokens.h"
#include "uikit/LinePalette.h"
#include "uikit/Symbol.h"
#include "platform/Appearance.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace quillane {

PinButton::PinButton() {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    // The callback is read at the time of the click, so it can be set or replaced after
    // construction.
    connect(this, &QAbstractButton::clicked, this, [this] {
        callIfSet(onPress);
    });
    refresh();
}

QString PinButton::symbolName() const {
    return isPinned ? QStringLiteral("pin.fill") : QStringLiteral("pin");
}

void PinButton::refresh() {
    setToolTip(Localization::string(isPinned ? QStringLiteral("Let it close") : QStringLiteral("Keep this open")));
    update();
}

void PinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Appearance::isDark();
    QColor tint = isPinned ? Vux::clay() : LinePalette::primary(dark);
    if (!isPinned)
        tint.setAlphaF(0.55);
    const qreal ratio = devicePixelRatioF();
    // Rounded up so that a fractional ratio does not leave the picture short of pixels: 11 units
    // at 1.5 need 16.5, so 17 are drawn. The box keeps the logical size.
    const int pixels = int(std::ceil(symbolSize * ratio));
    const QRectF box(QPointF((width() - symbolSize) / 2.0, (height() - symbolSize) / 2.0),
                     QSizeF(symbolSize, symbolSize));
    // A soft black shadow half a point below, so the pin reads on any picture.
    QImage shadow = Symbol::tinted(symbolName(), pixels, QColor(0, 0, 0, int(255 * 0.45)));
    shadow.setDevicePixelRatio(ratio);
    painter.drawImage(box.translated(0, 0.5), shadow);
    QImage face = Symbol::tinted(symbolName(), pixels, tint);
    face.setDevicePixelRatio(ratio);
    painter.drawImage(box, face);
}

void PinButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // The repaint picks the ink anew for the present appearance.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        refresh();
}

} // namespace quillane
