#include "platform/tesseract/GlyphInk.h"

#include "platform/tesseract/InkFlood.h"

#include <QDataStream>
#include <QIODevice>
#include <QRect>
#include <algorithm>

namespace quillane::tesseract_module {

namespace {

QRect inkBox(QSize frame, const std::vector<bool>& ink) {
    QRect box;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (ink[size_t(y) * size_t(frame.width()) + size_t(x)])
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

GlyphInk::GlyphInk(QSize frame, const std::vector<bool>& ink) {
    const QRect box = inkBox(frame, ink);
    if (box.isEmpty())
        return;
    size = box.size();
    bottomRow = box.bottom();
    bits.resize(size_t(box.width()) * size_t(box.height()));
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            bits[size_t(y) * size_t(box.width()) + size_t(x)] =
                ink[size_t(box.y() + y) * size_t(frame.width()) + size_t(box.x() + x)];
    measurePieces();
    countHoles();
}

void GlyphInk::measurePieces() {
    std::vector<int> labels(bits.size(), 0);
    barsOnly = true;
    piecesTallerThanWide = true;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) {
            if (!at(x, y) || labels[size_t(y) * size_t(width()) + size_t(x)] != 0)
                continue;
            ++pieceCount;
            const QRect piece = flood(labels, size, {x, y}, pieceCount, true,
                                      [&](QPoint p) { return at(p.x(), p.y()); });
            const auto filled = std::count(labels.begin(), labels.end(), pieceCount);
            barsOnly = barsOnly && filled == qsizetype(piece.width()) * piece.height();
            piecesTallerThanWide = piecesTallerThanWide && piece.height() > piece.width();
        }
}

// The ground is flooded from a one-pixel margin around the box; what it does not reach, region
// by region, are the holes.
void GlyphInk::countHoles() {
    const QSize padded = size + QSize(2, 2);
    const auto inkAt = [&](QPoint p) {
        return QRect(1, 1, width(), height()).contains(p) && at(p.x() - 1, p.y() - 1);
    };
    std::vector<int> labels(size_t(padded.width()) * size_t(padded.height()), 0);
    const auto ground = [&](QPoint p) { return !inkAt(p); };
    flood(labels, padded, {0, 0}, -1, false, ground);
    for (int y = 1; y <= height(); ++y)
        for (int x = 1; x <= width(); ++x)
            if (!inkAt({x, y}) && labels[size_t(y) * size_t(padded.width()) + size_t(x)] == 0)
                flood(labels, padded, {x, y}, ++holeCount, false, ground);
}

bool GlyphInk::mirrorSymmetric() const {
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width() / 2; ++x)
            if (at(x, y) != at(width() - 1 - x, y))
                return false;
    return !isEmpty();
}

QByteArray GlyphInk::shapeKey() const {
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << qint32(width()) << qint32(height());
    QByteArray packed((qsizetype(bits.size()) + 7) / 8, '\0');
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            packed[qsizetype(i / 8)] = char(packed[qsizetype(i / 8)] | (1 << (i % 8)));
    out << packed;
    return key;
}

} // namespace quillane::tesseract_module
