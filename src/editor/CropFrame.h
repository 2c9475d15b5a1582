#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace quillane {

// The crop frame's geometry in picture space (y up): dragging one out, moving it, reshaping
// it by its eight grips (0 bottom-left, 1 bottom middle, 2 bottom-right, 3 left middle,
// 4 right middle, 5 top-left, 6 top middle, 7 top-right), and holding it to a ratio.
class CropFrame {
public:
    static constexpr double smallest = 8;

    struct Grab {
        std::optional<int> grip;  // none: the whole frame moves
        QRectF frame;
        QPointF press;
    };

    // The frame dragged from `from` to `to`, its height width ÷ ratio when a ratio is set.
    static QRectF box(QPointF from, QPointF to, std::optional<double> ratio, QSizeF picture);
    // The frame for the pointer at `to` during a grab; a grip pulled below the smallest size
    // gives the frame as it was at the press. Corner grips keep the ratio, edges do not.
    static QRectF afterGrab(const Grab& grab, QPointF to, std::optional<double> ratio, QSizeF picture);
    // The frame refitted to a ratio: x, width and top edge kept.
    static QRectF reshaped(const QRectF& frame, double ratio, QSizeF picture);
    // The eight 9 × 9 pt grip squares around a view rectangle (y down), in grip order.
    static QList<QRectF> grips(const QRectF& view);
    static bool isCorner(int grip);
};

} // namespace quillane
