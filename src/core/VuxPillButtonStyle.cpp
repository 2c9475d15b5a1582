/*
 * Maps a button's state to a set of colours and a scale, then draws the capsule from that set. The
 * flag version of paint resolves its flags through look() and hands over to the Look version,
 * which does the drawing. An animated caller can skip the flags and pass a Look mixed by
 * blended(). Nothing is kept between calls, and sizeHint() measures with the same font() that
 * paint() draws with, so the label fits the size it asked for.
 */
#include "core/VuxPillButtonStyle.h"

#include "core/VuxTokens.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>

namespace quillane {

namespace {

QColor primary(bool dark) {
    return dark ? QColor(Qt::white) : QColor(Qt::black);
}

// Replaces the alpha outright, where Vux::faded multiplies the one already there.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

// Mixes the alpha along with the colour channels; t is not clamped, so callers keep it within 0 to
// 1.
QColor mixed(const QColor& from, const QColor& to, double t) {
    auto lerp = [t](float a, float b) { return float(a + (b - a) * t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

} // namespace

VuxPillButtonStyle::Look VuxPillButtonStyle::Look::blended(const Look& from, const Look& to, double t) {
    return {mixed(from.text, to.text, t), mixed(from.fill, to.fill, t),
            mixed(from.stroke, to.stroke, t), from.scale + (to.scale - from.scale) * t};
}

QFont VuxPillButtonStyle::font() {
    return Vux::systemFont(12, QFont::Medium);
}

QSizeF VuxPillButtonStyle::sizeHint(const QString& label) {
    const QFontMetricsF metrics(font());
    return {metrics.horizontalAdvance(label) + 2 * horizontalPadding,
            metrics.height() + 2 * verticalPadding};
}

VuxPillButtonStyle::Look VuxPillButtonStyle::look(bool pressed, bool hovering, bool dark) {
    const QColor ink = primary(dark);
    const QColor stroke = withAlpha(ink, 0.14);
    if (pressed)
        return {Vux::clay(), withAlpha(Vux::clay(), 0.1), stroke, pressedScale};
    return {ink, withAlpha(ink, hovering ? 0.06 : 0.03), stroke, 1};
}

// Half the shorter side as radius makes the ends full semicircles: a 64 by 23 rectangle gets 11.5.
QPainterPath VuxPillButtonStyle::capsule(const QRectF& rect) {
    const double radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void VuxPillButtonStyle::paint(QPainter& painter, const QRectF& rect, const QString& label,
                               bool pressed, bool hovering, bool dark) {
    paint(painter, rect, label, look(pressed, hovering, dark));
}

void VuxPillButtonStyle::paint(QPainter& painter, const QRectF& rect, const QString& label,
                               const Look& look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the centre to the origin and back makes the pill shrink about its middle; scaling
    // alone would also pull it towards the painter's origin.
    const QPointF centre = rect.center();
    painter.translate(centre);
    painter.scale(look.scale, look.scale);
    painter.translate(-centre);

    painter.fillPath(capsule(rect), look.fill);

    // Stroked inside the border: the line's centre runs half its width in from the edge.
    const double inset = strokeWidth / 2;
    QPen pen(look.stroke, strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(capsule(rect.adjusted(inset, inset, -inset, -inset)));

    painter.setFont(font());
    painter.setPen(look.text);
    painter.drawText(rect, Qt::AlignCenter, label);
    painter.restore();
}

} // namespace quillane
