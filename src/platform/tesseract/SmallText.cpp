/*
 * Chooses how much to enlarge a picture of small text, makes the enlarged and softened picture,
 * and maps boxes found there back to the picture's own pixels. The factor from enlargementFor goes
 * to enlarged and again to shrunk. Nothing is kept between calls, so the caller must carry it
 * along.
 */
#include "platform/tesseract/SmallText.h"

#include <algorithm>
#include <vector>

namespace quillane::tesseract_module {

namespace {

// Rounds towards minus infinity, where plain division rounds towards zero: -5 by 4 gives -2, not
// -1.
int floorDivided(int value, int factor) {
    return value >= 0 ? value / factor : -((-value + factor - 1) / factor);
}

int ceilDivided(int value, int factor) {
    return -floorDivided(-value, factor);
}

// One pass of a moving average along rows (or, transposed, columns): each output pixel is the
// mean of the 2 × radius + 1 pixels around it, the edge pixels repeated beyond the picture.
void averageAlong(const uchar* from, uchar* to, int count, qsizetype step, int radius) {
    const int width = 2 * radius + 1;
    const auto at = [&](int i) { return int(from[qsizetype(std::clamp(i, 0, count - 1)) * step]); };
    // The window's sum slides along, so a wider radius costs no more a pixel; source pixels behind
    // `i` are read again, so `to` must not be `from`.
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += at(i);
    for (int i = 0; i < count; ++i) {
        to[qsizetype(i) * step] = uchar(sum / width);
        sum += at(i + radius + 1) - at(i - radius);
    }
}

} // namespace

SmallText::Enlargement SmallText::enlargementFor(QList<int> lineHeights, QSize picture) {
    lineHeights.removeIf([](int height) { return height <= 0; });
    if (lineHeights.isEmpty() && picture.height() > tallestUnmeasured)
        return {};
    int factor = tinyEnlargement;
    if (!lineHeights.isEmpty()) {
        const auto middle = lineHeights.begin() + lineHeights.size() / 2;
        std::nth_element(lineHeights.begin(), middle, lineHeights.end());
        if (*middle >= smallestNormalLine)
            return {};
        if (*middle >= smallestMeasuredLine)
            factor = enlargement;
    }
    // Settled before the cap below, so that ordinary small text lowered to 3 is still softened by
    // 2, not 1.
    const bool tiny = factor == tinyEnlargement;
    const qint64 pixels = qint64(picture.width()) * picture.height();
    // 3000 × 1000 pixels make 48 million at 4 and 27 million at 3, so 2 is used.
    while (factor > 1 && pixels * factor * factor > mostPixels)
        --factor;
    if (factor == 1)
        return {};
    return {factor, tiny ? 1 : factor - 1};
}

QImage SmallText::enlarged(const QImage& grey, Enlargement enlargement) {
    const QImage larger = grey.scaled(grey.size() * enlargement.factor, Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_Grayscale8);
    return boxBlurred(larger, enlargement.softening);
}

QImage SmallText::boxBlurred(const QImage& grey, int radius) {
    if (radius < 1)
        return grey;
    QImage across(grey.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        averageAlong(grey.constScanLine(y), across.scanLine(y), grey.width(), 1, radius);
    QImage blurred(grey.size(), QImage::Format_Grayscale8);
    // Rows may be padded, so a column steps by bytes a row, not by width.
    const qsizetype rowStep = across.bytesPerLine();
    for (int x = 0; x < grey.width(); ++x)
        averageAlong(across.constBits() + x, blurred.bits() + x, grey.height(), rowStep, radius);
    return blurred;
}

QRect SmallText::shrunk(const QRect& box, int factor) {
    const int left = floorDivided(box.x(), factor);
    const int top = floorDivided(box.y(), factor);
    // The edge one past the box is rounded up: by 4, x 5 and width 6 give 1 to 3.
    const int right = ceilDivided(box.x() + box.width(), factor);
    const int bottom = ceilDivided(box.y() + box.height(), factor);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace quillane::tesseract_module
