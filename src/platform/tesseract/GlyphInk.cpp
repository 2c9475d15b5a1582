/*
 * Crops a frame to the bounding box of its ink and measures the shape once, in the constructor:
 * pieces by flooding ink, then holes by flooding ground. Symmetry and the shape key are instead
 * worked out from the cropped bits at each call.
 */
#include "platform/tesseract/GlyphInk.h"

#include <QDataStream>
#include <QIODevice>
#include <QRect>

namespace quillane::tesseract_module {

namespace {

QRect inkBox(const PixelGrid<bool>& frame) {
    QRect box;
    for (int y = 0; y < frame.size().height(); ++y)
        for (int x = 0; x < frame.size().width(); ++x)
            if (frame[{x, y}])
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

GlyphInk::GlyphInk(const PixelGrid<bool>& frame) {
    const QRect box = inkBox(frame);
    // A frame without ink keeps the defaults: no pieces, no holes, both bar flags false.
    if (box.isEmpty())
        return;
    bottomRow = box.bottom();
    bits = PixelGrid<bool>(box.size());
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            bits[{x, y}] = frame[box.topLeft() + QPoint(x, y)];
    measurePieces();
    countHoles();
}

void GlyphInk::measurePieces() {
    PixelGrid<int> labels(bits.size());
    barsOnly = true;
    piecesTallerThanWide = true;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) {
            if (!bits[{x, y}] || labels[{x, y}] != 0)
                continue;
            // Labels start at 1, because 0 marks a pixel no flood has reached.
            const Reached piece =
                flood(labels, {x, y}, ++pieceCount, true, [&](QPoint p) { return bits[p]; });
            // A piece 2 wide and 5 tall is a bar with 10 pixels, but not with 9.
            barsOnly = barsOnly && piece.pixels == piece.box.width() * piece.box.height();
            piecesTallerThanWide = piecesTallerThanWide && piece.box.height() > piece.box.width();
        }
}

// The ground is flooded from a one-pixel margin around the box; what it does not reach, region
// by region, are the holes.
void GlyphInk::countHoles() {
    const QPoint margin(1, 1);
    const auto ground = [&](QPoint p) { return !bits.contains(p - margin) || !bits[p - margin]; };
    PixelGrid<int> labels(bits.size() + QSize(2, 2));
    // The label -1 marks the outer ground as reached without using up a hole's number.
    flood(labels, {0, 0}, -1, false, ground);
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            if (const QPoint p = QPoint(x, y) + margin; ground(p) && labels[p] == 0)
                flood(labels, p, ++holeCount, false, ground);
}

bool GlyphInk::mirrorSymmetric() const {
    // An odd width's middle column is its own mirror: at width 5, columns 0 and 1 are compared
    // with 4 and 3.
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width() / 2; ++x)
            if (bits[{x, y}] != bits[{width() - 1 - x, y}])
                return false;
    return !isEmpty();
}

QByteArray GlyphInk::shapeKey() const {
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << qint32(width()) << qint32(height());
    // One bit a pixel, rounded up to whole bytes: 3 by 5 is 15 bits, so 2 bytes.
    QByteArray packed((qsizetype(width()) * height() + 7) / 8, '\0');
    for (int y = 0, i = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x, ++i)
            if (bits[{x, y}])
                packed[i / 8] = char(packed[i / 8] | (1 << (i % 8)));
    out << packed;
    return key;
}

} // namespace quillane::tesseract_module
