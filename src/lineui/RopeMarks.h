#pragma once

#include "core/Line.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace quillane {

// The round buttons on the middle of the rope, always in this order.
enum class RopeMark { note, prop };

// The row of rope marks: the plus that starts a new note (notes deck only) and the lock
// that keeps the line down.
class RopeMarks {
public:
    static QList<RopeMark> visibleMarks(const Line& line);

    static constexpr double buttonSize = 24;
    static constexpr double spacing = 5;

    // The whole row, centred on the point.
    static QRectF rowRect(QPointF centre, int count);
    // Each button's 24 × 24 square, in row order.
    static QList<QRectF> buttonRects(QPointF centre, int count);
    // Which button's circle holds the point.
    static std::optional<int> buttonAt(QPointF centre, int count, QPointF point);

    static QString help(RopeMark mark, bool propped);
    static QString symbol(RopeMark mark, bool propped);
    static QColor tint(RopeMark mark, bool propped, bool dark);

    static void paint(QPainter& painter, const QList<RopeMark>& marks, QPointF centre, bool propped,
                      std::optional<int> hovered, bool dark);
};

} // namespace quillane
