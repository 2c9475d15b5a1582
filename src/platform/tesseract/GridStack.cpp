#include "platform/tesseract/GridStack.h"

#include <QPainter>
#include <algorithm>
#include <array>

namespace quillane::tesseract_module {

namespace {

// The commonest grey of the lines: their paper.
int paperOf(const QImage& grey, const QList<QRect>& lines) {
    std::array<int, 256> counts{};
    for (const QRect& line : lines)
        for (int y = line.top(); y <= line.bottom(); ++y) {
            const uchar* row = grey.constScanLine(y);
            for (int x = line.left(); x <= line.right(); ++x)
                ++counts[row[x]];
        }
    return int(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// Twice as large, each new pixel the mean of the one to four pixels it lies between. Done
// here on one thread: the toolkit's smooth scaling starts a pool of threads of its own for large pictures,
// and the reader is to read on one.
static_assert(GridStack::scale == 2, "the stack is doubled");

QImage doubled(const QImage& grey) {
    const int width = grey.width(), height = grey.height();
    QImage out(width * 2, height * 2, QImage::Format_Grayscale8);
    for (int y = 0; y < out.height(); ++y) {
        // Even rows and columns are the picture's own pixels; odd ones halfway to the next.
        const uchar* a = grey.constScanLine(y / 2);
        const uchar* b = grey.constScanLine(std::min(y / 2 + y % 2, height - 1));
        uchar* row = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            const int left = x / 2, right = std::min(x / 2 + x % 2, width - 1);
            row[x] = uchar((a[left] + a[right] + b[left] + b[right] + 2) / 4);
        }
    }
    return out;
}

} // namespace

GridStack::GridStack(const QImage& grey, const QList<QRect>& lines, int gap) {
    const QRect inside = grey.rect();
    int width = 0, height = gap;
    for (const QRect& line : lines) {
        const QRect kept = line.intersected(inside);
        lines_.append(kept);
        tops_.append(height);
        width = std::max(width, kept.width());
        height += kept.height() + gap;
    }
    QImage stacked(width + 2 * gap, height, QImage::Format_Grayscale8);
    stacked.fill(paperOf(grey, lines_));
    {
        QPainter painter(&stacked);
        for (qsizetype i = 0; i < lines_.size(); ++i)
            painter.drawImage(QPoint(gap, tops_[i]), grey, lines_[i]);
    }
    picture_ = doubled(stacked);
    gap_ = gap;
}

qsizetype GridStack::slotAt(int stackedY) const {
    const int y = stackedY / scale;
    qsizetype slot = 0;
    while (slot + 1 < tops_.size() && y >= tops_[slot + 1] - gap_ / 2)
        ++slot;
    return slot;
}

QPoint GridStack::offsetOf(qsizetype slot) const {
    if (tops_.isEmpty())
        return {};
    return QPoint(lines_[slot].x() - gap_, lines_[slot].y() - tops_[slot]);
}

QRect GridStack::toPicture(const QRect& stacked, int middle) const {
    const QPoint by = offsetOf(slotAt(middle));
    const QPoint topLeft(stacked.left() / scale, stacked.top() / scale);
    const QPoint bottomRight((stacked.x() + stacked.width() + scale - 1) / scale,
                             (stacked.y() + stacked.height() + scale - 1) / scale);
    return QRect(topLeft + by, bottomRight + by - QPoint(1, 1));
}

std::pair<int, int> GridStack::rowsToPicture(int top, int bottom, int middle) const {
    const int by = offsetOf(slotAt(middle)).y();
    return {top / scale + by, (bottom + scale - 1) / scale + by};
}

} // namespace quillane::tesseract_module
