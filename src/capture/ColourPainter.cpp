/*
 * Paints the two stages of picking a colour from the frozen picture: a magnified sample at the
 * pointer, then a card for the colour taken. Both stages draw from the surface's CaptureState and
 * paint nothing while the value they need is absent. Positions are kept in view points, y up, and
 * go through toWidget before they are painted. drawCard also writes the card and swatch rectangles
 * back to the state, so the state describes what was last drawn.
 */
#include "capture/ColourPainter.h"

#include "capture/CaptureInk.h"
#include "capture/OverlayCanvas.h"
#include "capture/SurfaceControl.h"
#include "editor/ColourLoupe.h"
#include "editor/ColourSampler.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace quillane {

namespace {

constexpr int loupeRadius = 5;

// Clamps a start so that a span of `size` ends by `high`, with `low` winning when the span is too
// long. With low 12, high 788 and size 124, a wanted 808 gives min(664, 808) = 664.
double heldInside(double low, double high, double wanted, double size) {
    return std::min(std::max(low, high - size), std::max(low, wanted));
}

} // namespace

void ColourPainter::drawAim(const OverlayCanvas& surface, QPainter& painter) {
    const CaptureState& s = surface.state();
    const QRectF bounds = surface.viewBounds();
    if (!s.colourAiming || !s.colourHover)
        return;
    const QPointF hover = *s.colourHover;
    // The far edges are excluded: in a view 800 wide, x = 799.5 is aimed at and x = 800 is not.
    if (hover.x() < 0 || hover.y() < 0 || hover.x() >= bounds.width() || hover.y() >= bounds.height())
        return;
    const auto sample = ColourSampler::neighbourhood(
        surface.backdrop(), SurfaceControl::picturePoint(surface, hover), loupeRadius);
    if (!sample)
        return;
    // The loupe works in the widget's own points, y down.
    const QPointF widgetPointer = surface.toWidget(hover);
    ColourLoupe::draw(painter, *sample, ColourLoupe::centre(widgetPointer, surface.widgetRect()));
}

// The card starts 18 right of and 18 above the pixel and is pushed back at the edges. In 800×600
// bounds a 124×44 card for (790, 300) lands at (664, 318): x is clamped, y is not.
QRectF ColourPainter::cardRect(QPointF p, const QSizeF& size, const QRectF& bounds) {
    const QRectF a = bounds.adjusted(12, 12, -12, -12);
    return QRectF(heldInside(a.x(), a.right(), p.x() + 18, size.width()),
                  heldInside(a.y(), a.bottom(), p.y() + 18, size.height()), size.width(),
                  size.height());
}

void ColourPainter::drawCard(const OverlayCanvas& surface, QPainter& painter) {
    // The state is needed writable because drawing records colourCard and colourSwatch, both in
    // view points.
    CaptureState& s = const_cast<OverlayCanvas&>(surface).state();
    if (!s.colourResult)
        return;
    const bool dark = surface.isDark();
    const QPointF p = s.colourResult->point;
    const QColor colour = s.colourResult->colour;
    const QString text = ColourSampler::hex(colour);
    const QFont font = CaptureInk::fixedDigitsFont(13, QFont::DemiBold);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
    // The 54 is what surrounds the text: 10 margin, 24 swatch, 10 gap, 10 margin. A text 80.2 wide
    // gives 81 + 54 = 135; one of 60 gives 114 and is raised to 124.
    const QSizeF size(std::max(124.0, std::ceil(textWidth) + 54), 44);
    const QRectF card = cardRect(p, size, surface.viewBounds());
    s.colourCard = card;

    const QPointF pixel = surface.toWidget(p);
    const QPointF leaderStart = surface.toWidget(QPointF(card.x() + 8, card.y() + 8));
    painter.setBrush(Qt::NoBrush);
    // A wide light stroke under a narrow dark one keeps the leader visible on both dark and light
    // pictures; the ring and the swatch border pair their strokes for the same effect.
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.9f), 3));
    painter.drawLine(leaderStart, pixel);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.75f), 1.2));
    painter.drawLine(leaderStart, pixel);
    const QRectF ring(pixel - QPointF(5, 5), QSizeF(10, 10));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(ring);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.8f), 1));
    painter.drawEllipse(ring.adjusted(1, 1, -1, -1));

    // The card is painted after the leader, whose first point lies 8 inside the card's lower left
    // corner, so the line seems to come out from under it.
    const QRectF local = surface.toWidget(card);
    painter.setPen(QPen(CaptureInk::ink(dark, 0.14), 1));
    painter.setBrush(CaptureInk::cardGround(dark));
    painter.drawRoundedRect(local, 8, 8);

    const QRectF swatch(card.x() + 10, card.center().y() - 12, 24, 24);
    s.colourSwatch = swatch;
    const QRectF swatchLocal = surface.toWidget(swatch);
    painter.setBrush(colour.toRgb());
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.55f), 2));
    painter.drawRoundedRect(swatchLocal, 4, 4);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.9f), 1));
    painter.drawRoundedRect(swatchLocal.adjusted(1.25, 1.25, -1.25, -1.25), 3, 3);

    const double left = swatchLocal.right() + 10;
    const double room = local.right() - 10 - left;
    // The text is centred between swatch and right margin, or starts at the left when it doesn't
    // fit.
    const double x = textWidth <= room ? left + (room - textWidth) / 2 : left;
    painter.setFont(font);
    painter.setPen(CaptureInk::ink(dark, 1));
    painter.drawText(QRectF(x, local.y(), textWidth + 2, local.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
}

} // namespace quillane
