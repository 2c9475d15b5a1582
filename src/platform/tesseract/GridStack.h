#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <utility>

namespace quillane::tesseract_module {

// A grid's printed lines stacked one under another with paper between them, at twice their
// size: one reading takes them all, no line takes strokes of the lines beside it (as it does
// where a terminal's rows stand close), and a screen font's small glyphs get the pixels the
// engine reads best at. What is read there is moved back to where each line lies.
class GridStack {
public:
    static constexpr int scale = 2; // the stack is made twice as large, no other

    GridStack(const QImage& grey, const QList<QRect>& lines, int gap);

    const QImage& picture() const { return picture_; }
    // A box of the stacked picture in the picture the lines came from, moved as the line whose
    // slot holds stacked row `middle`.
    QRect toPicture(const QRect& stacked, int middle) const;
    // The same move for a band of rows [top, bottom) of the line whose slot holds row `middle`.
    std::pair<int, int> rowsToPicture(int top, int bottom, int middle) const;

private:
    qsizetype slotAt(int stackedY) const;
    QPoint offsetOf(qsizetype slot) const;

    QImage picture_;
    QList<QRect> lines_;
    QList<int> tops_; // each line's top in the stacked picture
    int gap_ = 0;
};

} // namespace quillane::tesseract_module
