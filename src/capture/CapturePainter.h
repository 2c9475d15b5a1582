#pragma once

#include <QRectF>
#include <optional>

class QPainter;

namespace quillane {

class OverlayCanvas;

// One paint pass of the capture overlay, in this order: the frozen picture dimmed, then the
// loupe, the colour card, the result card or the highlighted area (undimmed, framed, its size
// and handles), and the toolbar over everything.
class CapturePainter {
public:
    static constexpr double dimAlpha = 0.56;

    static void paint(const OverlayCanvas& surface, QPainter& painter);

    // The rectangle shown undimmed and framed (global points): the preview's selection, the
    // selection when at least 1 × 1 point, the preview's highlight, the hovered window.
    static std::optional<QRectF> highlightedRect(const OverlayCanvas& surface);
    // "1280 × 720", after the ratio's title and two spaces when a ratio is held.
    static QString sizeText(const OverlayCanvas& surface, const QRectF& rect);
    // Where the size label's box goes for a view rectangle (y-up view points).
    static QRectF sizeLabelBox(const QRectF& local, const QSizeF& box, double viewHeight);

    static void drawBorder(const OverlayCanvas& surface, QPainter& painter, const QRectF& view,
                           bool strong);
    static void drawHandles(const OverlayCanvas& surface, QPainter& painter, const QRectF& view);
    static void drawSize(const OverlayCanvas& surface, QPainter& painter, const QRectF& global,
                         const QRectF& view);
    static void drawBackdrop(const OverlayCanvas& surface, QPainter& painter,
                             const QRectF& view, bool dimmed = false);
};

} // namespace quillane
