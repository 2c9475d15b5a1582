#include "platform/tesseract/GridStack.h"

#include <QPainter>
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
    picture_ = QImage(width + 2 * gap, height, QImage::Format_Grayscale8);
    picture_.fill(paperOf(grey, lines_));
    QPainter painter(&picture_);
    for (qsizetype i = 0; i < lines_.size(); ++i)
        painter.drawImage(QPoint(gap, tops_[i]), grey, lines_[i]);
    gap_ = gap;
}

QPoint GridStack::offsetAt(int y) const {
    qsizetype slot = 0;
    while (slot + 1 < tops_.size() && y >= tops_[slot + 1] - gap_ / 2)
        ++slot;
    if (tops_.isEmpty())
        return {};
    return QPoint(lines_[slot].x() - gap_, lines_[slot].y() - tops_[slot]);
}

} // namespace quillane::tesseract_module
