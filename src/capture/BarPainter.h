#pragma once

#include <QRectF>
#include <QString>
#include <QColor>
#include <QList>

class QPainter;

namespace quillane {

class OverlayCanvas;

// Draws the capture toolbar CaptureBar lays out: the capsule and its shadow, the guidance
// line, the chips (or, collapsed, the status line with Done, ✕ and the second exit) and the
// open menu. Rectangles come in as view points, y-up.
class BarPainter {
public:
    struct MenuRow {
        QString title;
        bool picked = false;
        QRectF rect;
    };

    static void draw(const OverlayCanvas& surface, QPainter& painter);

    static void drawChip(const OverlayCanvas& surface, QPainter& painter, const QRectF& chip,
                         const QString& symbol, const QString& key, bool picked);
    static void drawRatioChip(const OverlayCanvas& surface, QPainter& painter, const QRectF& chip);
    static void drawLanguageChip(const OverlayCanvas& surface, QPainter& painter,
                                 const QRectF& chip, const QRectF& menu);
    static void drawPresentationChip(const OverlayCanvas& surface, QPainter& painter,
                                     const QRectF& chip, const QRectF& menu);
    static void drawConfirmChip(const OverlayCanvas& surface, QPainter& painter,
                                const QRectF& chip, bool hover);
    // The ✕ of a collapsed toolbar, lit under the pointer.
    static void drawClose(const OverlayCanvas& surface, QPainter& painter, const QRectF& view,
                          bool lit);
    static void drawChevron(QPainter& painter, QPointF widgetCentre, const QColor& ink);
    static void drawMenuRows(const OverlayCanvas& surface, QPainter& painter,
                             const QList<MenuRow>& rows);
    static void drawHint(const OverlayCanvas& surface, QPainter& painter, const QString& letter,
                         const QRectF& chip, bool onClay);
};

} // namespace quillane
