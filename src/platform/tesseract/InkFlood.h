#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace quillane::tesseract_module {

// Marks every pixel of a grid reachable from `start` through pixels for which `joins` holds with
// `label` in `labels` (row after row, 0 for not yet reached), and answers their box. A pixel's
// neighbours are the four at its edges, or with `corners` the eight.
template <typename Joins>
QRect flood(std::vector<int>& labels, QSize grid, QPoint start, int label, bool corners,
            Joins joins) {
    const auto labelAt = [&](QPoint p) -> int& {
        return labels[size_t(p.y()) * size_t(grid.width()) + size_t(p.x())];
    };
    QRect reached;
    std::vector<QPoint> pending{start};
    labelAt(start) = label;
    while (!pending.empty()) {
        const QPoint at = pending.back();
        pending.pop_back();
        reached |= QRect(at, QSize(1, 1));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint next(at.x() + dx, at.y() + dy);
                if ((dx == 0 && dy == 0) || (!corners && dx != 0 && dy != 0) ||
                    !QRect(QPoint(), grid).contains(next) || labelAt(next) != 0 || !joins(next))
                    continue;
                labelAt(next) = label;
                pending.push_back(next);
            }
    }
    return reached;
}

} // namespace quillane::tesseract_module
