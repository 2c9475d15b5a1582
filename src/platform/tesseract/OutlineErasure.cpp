#include "platform/tesseract/OutlineErasure.h"

#include <QList>
#include <QRect>
#include <algorithm>
#include <array>
#include <cstdlib>

namespace quillane::tesseract_module {

namespace {

uchar commonestGrey(const QImage& grey) {
    std::array<qint64, 256> counts{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++counts[row[x]];
    }
    return uchar(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// One piece of connected ink (eight neighbours).
struct Piece {
    QRect box;
    qint64 pixels = 0;
};

class Pieces {
public:
    Pieces(const QImage& grey, uchar background) : width_(grey.width()), height_(grey.height()) {
        label_.fill(-1, qsizetype(width_) * height_);
        QList<bool> ink(qsizetype(width_) * height_, false);
        for (int y = 0; y < height_; ++y) {
            const uchar* row = grey.constScanLine(y);
            for (int x = 0; x < width_; ++x)
                ink[index(x, y)] = std::abs(int(row[x]) - int(background)) >= OutlineErasure::inkDistance;
        }
        QList<qsizetype> pending;
        for (qsizetype start = 0; start < ink.size(); ++start) {
            if (!ink[start] || label_[start] >= 0)
                continue;
            const int id = int(pieces_.size());
            Piece piece;
            label_[start] = id;
            pending.append(start);
            while (!pending.isEmpty()) {
                const qsizetype at = pending.takeLast();
                const int x = int(at % width_), y = int(at / width_);
                piece.box |= QRect(x, y, 1, 1);
                ++piece.pixels;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_)
                            continue;
                        const qsizetype next = index(nx, ny);
                        if (ink[next] && label_[next] < 0) {
                            label_[next] = id;
                            pending.append(next);
                        }
                    }
            }
            pieces_.append(piece);
        }
    }

    const QList<Piece>& all() const { return pieces_; }
    int labelAt(int x, int y) const { return label_[index(x, y)]; }

private:
    qsizetype index(int x, int y) const { return qsizetype(y) * width_ + x; }

    int width_, height_;
    QList<int> label_;
    QList<Piece> pieces_;
};

// The median height of the pieces the size of a letter.
int letterHeight(const QList<Piece>& pieces) {
    QList<int> heights;
    for (const Piece& piece : pieces)
        if (piece.box.height() >= 5 && piece.box.height() <= 100 && piece.pixels >= 6)
            heights.append(piece.box.height());
    if (heights.isEmpty())
        return 0;
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

bool holdsLetters(const Piece& outline, const QList<Piece>& pieces, int letter) {
    return std::any_of(pieces.begin(), pieces.end(), [&](const Piece& piece) {
        return &piece != &outline && piece.box.height() >= letter / 2 &&
               outline.box.contains(piece.box, /*proper=*/true);
    });
}

QList<bool> outlines(const QList<Piece>& pieces, int letter) {
    QList<bool> outline(pieces.size(), false);
    const double smallest = OutlineErasure::smallestOutline * letter;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        const double area = double(piece.box.width()) * piece.box.height();
        outline[i] = piece.box.width() >= smallest && piece.box.height() >= smallest &&
                     double(piece.pixels) <= OutlineErasure::mostInk * area &&
                     holdsLetters(piece, pieces, letter);
    }
    return outline;
}

} // namespace

QImage OutlineErasure::erased(const QImage& grey) {
    if (grey.isNull() || grey.format() != QImage::Format_Grayscale8)
        return grey;
    const uchar background = commonestGrey(grey);
    const Pieces pieces(grey, background);
    const int letter = letterHeight(pieces.all());
    if (letter == 0)
        return grey;
    const QList<bool> outline = outlines(pieces.all(), letter);
    if (std::none_of(outline.begin(), outline.end(), [](bool is) { return is; }))
        return grey;
    QImage result = grey.copy();
    for (qsizetype i = 0; i < outline.size(); ++i) {
        if (!outline[i])
            continue;
        const QRect box = pieces.all()[i].box;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            uchar* row = result.scanLine(y);
            for (int x = box.left(); x <= box.right(); ++x)
                if (pieces.labelAt(x, y) == int(i))
                    row[x] = background;
        }
    }
    return result;
}

} // namespace quillane::tesseract_module
