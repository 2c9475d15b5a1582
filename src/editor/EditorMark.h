#pragma once

#include "editor/ToolStyle.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <memory>
#include <vector>

class QPainter;

namespace quillane {

class EditorMark;
// Marks are identities: the document, the canvas and the selection share one object.
using MarkPtr = std::shared_ptr<EditorMark>;

// One annotation on the picture, in picture space (pixels, origin bottom-left, y up).
// `draw` paints through a painter whose transform maps picture space onto its device.
class EditorMark {
public:
    explicit EditorMark(const ToolStyle& style) : style(style) {}
    virtual ~EditorMark() = default;

    ToolStyle style;

    virtual QRectF bounds() const = 0;
    virtual void draw(QPainter& painter) const = 0;
    // `slack` is extra tolerance in picture pixels.
    virtual bool hitTest(QPointF point, double slack) const = 0;
    virtual void translated(QPointF offset) = 0;
    virtual MarkPtr clone() const = 0;

    // The colour in sRGB with its alpha multiplied by `alpha` (bounded to 0 … 1).
    static QColor strokeColour(const QColor& colour, double alpha);
    // Black on light colours (luma above 0.65), white otherwise.
    static QColor contrastInk(const QColor& colour);
    // The rectangle the points span, grown by half the width; a zero rectangle for none.
    static QRectF boundsOfPoints(const std::vector<QPointF>& points, double width);
    // The painter's pen and brush off, antialiasing on; most marks start so.
    static void prepare(QPainter& painter);

protected:
    QColor markColour() const { return strokeColour(style.color, style.opacity); }
};

} // namespace quillane
