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
// Text smaller still, whose lines the engine measures under 8 pixels or does not find at all,
// is read at three times its size and softened less: enlarged and softened as much, its
// strokes run together (measured on short lines at 8–13 pixels in the desktop's and the X
// server's fonts, bench/small_text_bench).
class SmallText {
public:
    // A picture whose median line, top to bottom of its ink, is at least this many pixels tall
    // is read as it is (16-pixel DejaVu Sans without descenders is 12; 6×13 is 10 or 11).
    static constexpr int smallestNormalLine = 12;
    static constexpr int enlargement = 4;
    // Lines under this height are read `tinyEnlargement` times as large.
    static constexpr int smallestMeasuredLine = 8;
    static constexpr int tinyEnlargement = 3;
    // A picture at most this tall in which the engine finds no line is taken for a small
    // capture of text too small for it to find (8 or 9 pixels), and read as such.
    static constexpr int tallestUnmeasured = 40;
    // An enlarged picture holds at most this many pixels; a large picture of small text is
    // enlarged less, or not at all.
    static constexpr qint64 mostPixels = 24'000'000;

    // How many times its size a picture is read at, and over how wide a box either side of a
    // pixel the enlarged picture is softened.
    struct Enlargement {
        int factor = 1;
        int softening = 0;
    };

    // The enlargement, from the heights of the picture's printed lines: none when their median
    // is not small, or when no line was found in a picture taller than tallestUnmeasured.
    static Enlargement enlargementFor(QList<int> lineHeights, QSize picture);

    // The grey picture enlarged and softened: each pixel the mean of the box 2 × softening + 1
    // pixels wide around it.
    static QImage enlarged(const QImage& grey, Enlargement enlargement);

    // A box found in the enlarged picture, in the picture's own pixels: the smallest box that
    // holds it.
    static QRect shrunk(const QRect& box, int factor);

private:
    static QImage boxBlurred(const QImage& grey, int radius);
};

} // namespace quillane::tesseract_module
