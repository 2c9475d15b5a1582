/*
 * Paints the pin hanging from a point: the frame is centred on topCentre.x and starts at
 * topCentre.y, with the shadow 1 lower and the face over it. The picture and its shadow are each
 * made once and shared by all pins.
 */
#include "lineui/PinMark.h"

#include "core/VuxTokens.h"
#include "uikit/SoftShadow.h"
#include "uikit/Symbol.h"

#include <QPainter>

namespace quillane {

namespace {

constexpr int shadowMargin = 8;

} // namespace

const QImage& PinMark::art() {
    static const QImage image(QStringLiteral(":/icons/Pushpin.png"));
    return image;
}

void PinMark::paint(QPainter& painter, QPointF topCentre) const {
    const QRectF frame(topCentre.x() - size().width() / 2, topCentre.y(), size().width(), size().height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (art().isNull()) {
        const QRectF glyph(frame.center().x() - 7, frame.center().y() - 7, 14, 14);
        Symbol::paint(painter, QStringLiteral("pin.fill"), glyph.translated(0, 1), QColor(0, 0, 0, 56));
        Symbol::paint(painter, QStringLiteral("pin.fill"), glyph, Vux::clay());
    } else {
        // Built in picture pixels and scaled along with the picture: for one 40 wide, 1.5 * 40 /
        // 20 gives 3, which a frame 20 wide draws as 1.5. The frame grows by the margin at the
        // same scale, so the silhouette stays in register with the picture.
        static const QImage shadow = SoftShadow::silhouette(art(), QColor(0, 0, 0, 56), 1.5 * art().width() / 20.0, shadowMargin);
        const double sx = frame.width() / art().width();
        const double sy = frame.height() / art().height();
        const QRectF shadowPlace = frame.adjusted(-shadowMargin * sx, -shadowMargin * sy, shadowMargin * sx, shadowMargin * sy);
        painter.drawImage(shadowPlace.translated(0, 1), shadow);
        painter.drawImage(frame, art());
    }
    painter.restore();
}

} // namespace quillane
