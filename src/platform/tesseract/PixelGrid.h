#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace quillane::tesseract_module {

// One value a pixel over a rectangle of pixels, row after row: the ink of a line or a glyph,
// the labels of its pieces.
template <typename T>
class PixelGrid {
public:
    PixelGrid() = default;
    explicit PixelGrid(QSize size, T fill = T{})
        : extent(size), values(size_t(size.width()) * size_t(size.height()), fill) {}

    QSize size() const { return extent; }
    bool contains(QPoint p) const { return QRect(QPoint(), extent).contains(p); }
    typename std::vector<T>::reference operator[](QPoint p) { return values[indexOf(p)]; }
    typename std::vector<T>::const_reference operator[](QPoint p) const {
        return values[indexOf(p)];
    }

private:
    size_t indexOf(QPoint p) const {
        return size_t(p.y()) * size_t(extent.width()) + size_t(p.x());
    }

    QSize extent;
    std::vector<T> values;
};

// What a flood reached: its box and how many pixels.
struct Reached {
    QRect box;
    int pixels = 0;
};

// Marks every pixel reachable from `start` through pixels for which `joins` holds with `label`
// in `labels` (0 for not yet reached). A pixel's neighbours are the four at its edges, or with
// `corners` the eight.
template <typename Joins>
Reached flood(PixelGrid<int>& labels, QPoint start, int label, bool corners, Joins joins) {
    Reached reached;
    std::vector<QPoint> pending{start};
    labels[start] = label;
    while (!pending.empty()) {
        const QPoint at = pending.back();
        pending.pop_back();
        reached.box |= QRect(at, QSize(1, 1));
        ++reached.pixels;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint next(at.x() + dx, at.y() + dy);
                if ((dx == 0 && dy == 0) || (!corners && dx != 0 && dy != 0) ||
                    !labels.contains(next) || labels[next] != 0 || !joins(next))
                    continue;
                labels[next] = label;
                pending.push_back(next);
            }
    }
    return reached;
}

} // namespace quillane::tesseract_module
