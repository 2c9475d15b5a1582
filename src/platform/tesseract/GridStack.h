#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

namespace quillane::tesseract_module {

// A grid's printed lines stacked one under another with paper between them: one reading takes
// them all, and no line takes strokes of the lines beside it, as it does where a terminal's
// rows stand close. What is read there is moved back to where each line lies.
class GridStack {
public:
    GridStack(const QImage& grey, const QList<QRect>& lines, int gap);

    const QImage& picture() const { return picture_; }
    // What to add to a point of the stacked picture, on the slot of stacked row `y`, to reach
    // the picture the lines came from.
    QPoint offsetAt(int y) const;

private:
    QImage picture_;
    QList<QRect> lines_;
    QList<int> tops_; // each line's top in the stacked picture
    int gap_ = 0;
};

} // namespace quillane::tesseract_module
