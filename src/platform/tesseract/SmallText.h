#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

namespace quillane::tesseract_module {

// Tesseract misreads text whose printed lines are only a dozen pixels tall, such as a
// terminal's 6×13 bitmap font (7946 comes out as 7945, periods as commas). A picture of such
// text is read at four times its size and softened, so that the one-pixel strokes of a bitmap
// font look like those of a printed one; what is found there is shrunk back to the picture.
class SmallText {
public:
    // A picture whose median line, top to bottom of its ink, is at least this many pixels tall
    // is read as it is (16-pixel DejaVu Sans without descenders is 12; 6×13 is 10 or 11).
    static constexpr int smallestNormalLine = 12;
    static constexpr int enlargement = 4;
    // An enlarged picture holds at most this many pixels; a large picture of small text is
    // enlarged less, or not at all.
    static constexpr qint64 mostPixels = 24'000'000;

    // How many times its size a picture is read at, from the heights of its printed lines:
    // 1 when their median is not small, or when no line was found.
    static int factorFor(QList<int> lineHeights, QSize picture);

    // The grey picture `factor` times as large, smoothed over a box `factor` pixels wide either
    // side of each pixel's centre (less one).
    static QImage enlarged(const QImage& grey, int factor);

    // A box found in the enlarged picture, in the picture's own pixels: the smallest box that
    // holds it.
    static QRect shrunk(const QRect& box, int factor);

private:
    static QImage boxBlurred(const QImage& grey, int radius);
};

} // namespace quillane::tesseract_module
