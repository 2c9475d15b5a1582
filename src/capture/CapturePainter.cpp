/*
 * Paints the whole overlay from what an OverlayCanvas holds and keeps no state of its own. paint()
 * sends a long capture with a selection to paintLong(); otherwise it lays down the dimmed picture
 * and adds a colour aim, a colour card, a result card or the framed highlight. The toolbar is
 * drawn last on both paths, so it lies on top. Selections are global points, toView() brings them
 * into the view, and toWidget() gives what the painter needs.
 */
#include "capture/CapturePainter.h"

#include "capture/BarPainter.h"
#include "capture/CaptureInk.h"
#include "capture/OverlayCanvas.h"
#include "capture/ColourPainter.h"
#include "capture/ResultCard.h"
#include "capture/SelectionGeometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace quillane {

namespace {

using State = CaptureState;

QString rounded(double value) {
    return QString::number(qint64(std::round(value)));
}

void paintLong(const OverlayCanvas& surface, QPainter& painter, const QRectF& selection) {
    const QRectF local = surface.toWidget(surface.toView(selection));
    QPainterPath path;
    // The selection lies inside both rectangles and so counts as outside the path: the dimming
    // fills everything but the area.
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(surface.widgetRect());
    path.addRect(local);
    if (surface.showsLiveScreen()) {
        painter.save();
        // Source mode overwrites the pixels; blending a transparent colour in the usual way would
        // leave them as they were.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(surface.widgetRect(), Qt::transparent);
        painter.restore();
        painter.fillPath(path, QColor::fromRgbF(0, 0, 0, CapturePainter::dimAlpha));
    } else {
        // Without a compositor a clear window shows black: the frozen picture, dimmed, stands
        // in around the area, which is cut out of the window and shows the live screen.
        CapturePainter::drawBackdrop(surface, painter, surface.viewBounds(), true);
    }
    CapturePainter::drawBorder(surface, painter, surface.toView(selection), true);
    BarPainter::draw(surface, painter);
}

void paintChoosing(const OverlayCanvas& surface, QPainter& painter, const QRectF& global) {
    const State& s = surface.state();
    const QRectF local = surface.toView(global);
    // Copies the undimmed picture over the dimmed one, which makes the highlighted area look lit.
    CapturePainter::drawBackdrop(surface, painter, local);
    const bool strong = s.selection.has_value() || surface.preview().previewSelection.has_value();
    CapturePainter::drawBorder(surface, painter, local, strong);
    CapturePainter::drawSize(surface, painter, global, local);
    const CapturePreview& preview = surface.preview();
    // A hovered window gets no handles; they appear on a frame that can be resized, and not while
    // it is still being drawn.
    const bool framed = s.frameIsResizable() || preview.previewSelection;
    if (framed && !s.isDrawing() && !preview.previewLong)
        CapturePainter::drawHandles(surface, painter, local);
}

} // namespace

std::optional<QRectF> CapturePainter::highlightedRect(const OverlayCanvas& surface) {
    const State& s = surface.state();
    if (surface.preview().previewSelection)
        return surface.preview().previewSelection;
    // A selection thinner than one point, say 0.5 × 40 at the start of a drag, does not count, so
    // the window under the pointer stays highlighted.
    if (s.selection && s.selection->width() >= 1 && s.selection->height() >= 1)
        return s.selection;
    if (surface.preview().previewHighlight)
        return surface.preview().previewHighlight;
    if (s.hovered)
        return s.hovered->frame;
    return std::nullopt;
}

void CapturePainter::drawBackdrop(const OverlayCanvas& surface, QPainter& painter,
                                  const QRectF& view, bool dimmed) {
    const QImage& backdrop = dimmed ? surface.dimmedBackdrop() : surface.backdrop();
    // Picture pixels per point: a picture 3840 wide over a view of 1920 gives 2, so a target at
    // 100,50 of 200×100 reads 400×200 pixels from 200,100. The lower bound of 1 avoids a division
    // by zero for a view without width.
    const double scale = double(backdrop.width()) / std::max(1.0, surface.viewBounds().width());
    const QRectF target = surface.toWidget(view);
    const QRectF source(target.x() * scale, target.y() * scale, target.width() * scale,
                        target.height() * scale);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target, backdrop, source);
    painter.restore();
}

void CapturePainter::paint(const OverlayCanvas& surface, QPainter& painter) {
    const State& s = surface.state();
    painter.setRenderHint(QPainter::Antialiasing);
    if (s.mode == State::Mode::long_ && s.selection) {
        paintLong(surface, painter, *s.selection);
        return;
    }
    // The dimmed picture is made once; a paint copies it and the highlight undimmed.
    drawBackdrop(surface, painter, surface.viewBounds(), true);
    if (s.colourAiming) {
        ColourPainter::drawAim(surface, painter);
    } else if (s.colourResult) {
        ColourPainter::drawCard(surface, painter);
    } else if (const std::optional<QRectF> global = highlightedRect(surface)) {
        if (surface.isReading())
            ResultCard::draw(surface, painter, surface.toView(*global));
        else
            paintChoosing(surface, painter, *global);
    }
    BarPainter::draw(surface, painter);
}

void CapturePainter::drawBorder(const OverlayCanvas& surface, QPainter& painter,
                                const QRectF& view, bool strong) {
    const QRectF local = surface.toWidget(view);
    QColor clay = CaptureInk::claySoft();
    clay.setAlphaF(strong ? 1.0f : 0.8f);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(clay, strong ? 1.5 : 1.0));
    painter.drawRect(local);
    // The dark line runs one point outside the clay one, so the frame still shows against a
    // picture of a similar colour.
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.45f), 1));
    painter.drawRect(local.adjusted(-1, -1, 1, 1));
}

void CapturePainter::drawHandles(const OverlayCanvas& surface, QPainter& painter,
                                 const QRectF& view) {
    painter.setBrush(CaptureInk::claySoft());
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.5f), 1));
    // Relies on the handles being numbered 0 to 7.
    for (int i = 0; i < 8; ++i) {
        const QPointF point = surface.toWidget(
            SelectionGeometry::handlePoint(view, SelectionGeometry::Handle(i)));
        painter.drawEllipse(QRectF(point - QPointF(3, 3), QSizeF(6, 6)));
    }
}

QString CapturePainter::sizeText(const OverlayCanvas& surface, const QRectF& rect) {
    const QString size = rounded(rect.width()) + QStringLiteral(" × ") + rounded(rect.height());
    const CropAspect aspect = surface.state().aspect;
    // A free crop reads "640 × 480"; any other aspect puts its title and two spaces in front.
    return aspect == CropAspect::free ? size : aspect.title() + QStringLiteral("  ") + size;
}

QRectF CapturePainter::sizeLabelBox(const QRectF& local, const QSizeF& box, double viewHeight) {
    const double top = local.y() + local.height();
    double bottom = top + 6;
    // The label sits 6 points past the selection's edge, or inside it when the view ends too soon.
    // With a view 1080 high and a label of 20, an edge at 500 gives 506; an edge at 1070 would
    // need 1096, so the label goes to 1070 - 20 - 6 = 1044.
    if (viewHeight < bottom + box.height())
        bottom = std::max(top - box.height() - 6, 4.0);
    return QRectF(QPointF(local.x(), bottom), box);
}

void CapturePainter::drawSize(const OverlayCanvas& surface, QPainter& painter,
                              const QRectF& global, const QRectF& view) {
    const QString text = sizeText(surface, global);
    const QFont font = CaptureInk::fixedDigitsFont(11, QFont::Medium);
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    // The 14 and 6 added here are the margins of 7 and 3 on each side that drawText() takes off
    // again.
    const QRectF box = sizeLabelBox(view, textSize + QSizeF(14, 6), surface.viewBounds().height());
    const QRectF local = surface.toWidget(box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CaptureInk::claySoft());
    painter.drawRoundedRect(local, 4, 4);
    painter.setFont(font);
    painter.setPen(CaptureInk::onClay());
    painter.drawText(local.adjusted(7, 3, -7, -3), Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace quillane
