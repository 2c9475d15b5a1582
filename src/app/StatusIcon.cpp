/*
 * Draws the clipboard picture with QPainter at several sizes and supplies the name and tooltip
 * that go with the same state. make() calls drawn() once for each size.
 */
#include "app/StatusIcon.h"

#include "core/Localization.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace quillane {

namespace {

QPixmap drawn(bool watching, int size, const QColor& ink) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The coordinates below are on a 22-unit grid: at size 44 the factor is 2, so the board is 26
    // by 32 pixels.
    painter.scale(size / 22.0, size / 22.0);
    const QRectF board(4.5, 3.5, 13, 16);
    QPen pen(ink, 1.5);
    painter.setPen(pen);
    QPainterPath outline;
    outline.addRoundedRect(board, 2, 2);
    if (watching)
        painter.fillPath(outline, ink);
    else
        painter.drawPath(outline);
    // The clamp at the top, and the list's lines cut out of (or drawn on) the board.
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(8, 2, 6, 3.5), 1, 1);
    const QColor lines = watching ? QColor(Qt::transparent) : ink;
    // Clear erases what is already painted, so it must come after the board's fill; the lines
    // become holes that show what lies behind the icon.
    painter.setCompositionMode(watching ? QPainter::CompositionMode_Clear : QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(lines, 1.4, Qt::SolidLine, Qt::RoundCap));
    for (const double y : {9.0, 12.5, 16.0})
        painter.drawLine(QPointF(8, y), QPointF(14, y));
    return pixmap;
}

} // namespace

QString StatusIcon::symbolName(bool watching) {
    return watching ? QStringLiteral("list.clipboard.fill") : QStringLiteral("list.clipboard");
}

QString StatusIcon::description(bool watching) {
    return watching ? Localization::string(QStringLiteral("Quillane, hanging what you copy"))
                    : QStringLiteral("Quillane");
}

QIcon StatusIcon::make(bool watching) {
    // Read at each call: an icon already made keeps its ink when the palette changes.
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    QIcon icon;
    for (const int size : {16, 22, 32, 44, 64})
        icon.addPixmap(drawn(watching, size, ink));
    return icon;
}

} // namespace quillane
