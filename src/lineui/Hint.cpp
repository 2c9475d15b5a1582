/*
 * Draws one centred line of text in a rounded capsule. paint takes its box from rect, so the box
 * reported and the box drawn agree.
 */
#include "lineui/Hint.h"

#include "core/Localization.h"
#include "uikit/LinePalette.h"
#include "core/VuxTokens.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace quillane {

QString Hint::text(bool isNotes) {
    return Localization::string(isNotes ? QStringLiteral("Press the + above the rope to write a note")
                                        : QStringLiteral("Copy something and it will hang here"));
}

QRectF Hint::rect(QPointF centre, bool isNotes) {
    // This has to be the font that paint uses, or the measured capsule would not fit the text.
    const QFontMetricsF metrics(Vux::systemFont(12, QFont::Medium));
    // The 24 and 12 are twice the insets of 12 and 6 at which paint places the text.
    const QSizeF size(metrics.horizontalAdvance(text(isNotes)) + 24, metrics.height() + 12);
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

void Hint::paint(QPainter& painter, QPointF centre, bool isNotes, bool dark) {
    const QRectF capsule = rect(centre, isNotes);
    const QFont font = Vux::systemFont(12, QFont::Medium);
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.fillPath(shape, LinePalette::regularMaterial(dark));
    painter.setFont(font);
    painter.setPen(LinePalette::secondary(dark));
    // drawText takes the baseline rather than the top of the text, hence the ascent.
    painter.drawText(QPointF(capsule.left() + 12, capsule.top() + 6 + metrics.ascent()), text(isNotes));
    painter.restore();
}

} // namespace quillane
