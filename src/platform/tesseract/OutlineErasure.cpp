#include "platform/tesseract/OutlineErasure.h"

#include <QList>
#include <QRect>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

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
    // Whether every pixel within `reach` of this one is of its piece: inside a filled surface,
    // never on a stroke less than 2 × reach + 1 pixels wide.
    bool inside(int x, int y, int reach) const {
        const int id = label_[index(x, y)];
        if (x < reach || y < reach || x + reach >= width_ || y + reach >= height_)
            return false;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (label_[index(x + dx, y + dy)] != id)
                    return false;
        return true;
    }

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

bool isLetterSized(const Piece& piece, int letter) {
    return piece.box.height() >= letter / 2 && 2 * piece.box.height() <= 3 * letter;
}

// A stroke down beside the letters of two lines or more (a tree's branches in a terminal),
// where a tall letter of a heading stands beside letters as tall as itself.
bool joinsLines(const Piece& stroke, const QList<Piece>& pieces, int letter) {
    if (2 * stroke.box.height() < 5 * letter || stroke.box.width() > 3 * letter)
        return false;
    const int reach = 3 * letter;
    std::optional<int> highest, lowest;
    for (const Piece& piece : pieces) {
        if (&piece == &stroke || !isLetterSized(piece, letter))
            continue;
        const QRect box = piece.box;
        const int middle = box.center().y();
        const bool beside = box.left() > stroke.box.right() && box.left() - stroke.box.right() <= reach;
        if (!beside || middle < stroke.box.top() || middle > stroke.box.bottom())
            continue;
        highest = std::min(highest.value_or(middle), middle);
        lowest = std::max(lowest.value_or(middle), middle);
    }
    return highest && *lowest - *highest >= letter;
}

enum class Drawn { text, frame, stroke };

QList<Drawn> drawnLines(const QList<Piece>& pieces, int letter) {
    QList<Drawn> drawn(pieces.size(), Drawn::text);
    const double smallest = OutlineErasure::smallestOutline * letter;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        const double area = double(piece.box.width()) * piece.box.height();
        if (piece.box.width() >= smallest && piece.box.height() >= smallest &&
            double(piece.pixels) <= OutlineErasure::mostInk * area && holdsLetters(piece, pieces, letter))
            drawn[i] = Drawn::frame;
        else if (joinsLines(piece, pieces, letter))
            drawn[i] = Drawn::stroke;
    }
    return drawn;
}

// Marks in `erase` the pixels of piece `id` that lie on a straight run of its ink, across or
// down, at least `length` long: the strokes of a tree's branches, not a letter that touches
// their end.
void markStraightRuns(const Pieces& pieces, int id, const QRect& box, int length, QList<bool>& erase,
                      int width) {
    const auto mark = [&](auto pixelAt, int lines, int along) {
        for (int line = 0; line < lines; ++line) {
            int start = -1;
            for (int i = 0; i <= along; ++i) {
                const bool on = i < along && pieces.labelAt(pixelAt(line, i).x(), pixelAt(line, i).y()) == id;
                if (on && start < 0)
                    start = i;
                if (!on && start >= 0) {
                    if (i - start >= length)
                        for (int j = start; j < i; ++j)
                            erase[qsizetype(pixelAt(line, j).y()) * width + pixelAt(line, j).x()] = true;
                    start = -1;
                }
            }
        }
    };
    mark([&](int row, int i) { return QPoint(box.left() + i, box.top() + row); }, box.height(), box.width());
    mark([&](int column, int i) { return QPoint(box.left() + column, box.top() + i); }, box.width(), box.height());
}

// Marks in `erase` the pixels of outline `id` on its strokes: all of it but the inside of a
// surface it fills, where words may be written.
void markStrokes(const Pieces& pieces, int id, const QRect& box, QList<bool>& erase, int width) {
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (pieces.labelAt(x, y) == id && !pieces.inside(x, y, OutlineErasure::thickestStroke / 2))
                erase[qsizetype(y) * width + x] = true;
}

// The nearest grey beside each pixel to be painted over, across or down, that is not itself
// painted over: a stroke between two surfaces takes one of theirs and leaves no new edge.
QImage paintedOver(const QImage& grey, const QList<bool>& erase, uchar background) {
    const int width = grey.width(), height = grey.height();
    const auto erased = [&](int x, int y) { return erase[qsizetype(y) * width + x]; };
    QImage result = grey.copy();
    for (int y = 0; y < height; ++y) {
        uchar* row = result.scanLine(y);
        for (int x = 0; x < width; ++x) {
            if (!erased(x, y))
                continue;
            std::optional<uchar> beside;
            for (int step = 1; step <= 2 * OutlineErasure::thickestStroke && !beside; ++step)
                for (const QPoint at : {QPoint(x - step, y), QPoint(x + step, y), QPoint(x, y - step), QPoint(x, y + step)})
                    if (at.x() >= 0 && at.y() >= 0 && at.x() < width && at.y() < height && !erased(at.x(), at.y())) {
                        beside = grey.constScanLine(at.y())[at.x()];
                        break;
                    }
            row[x] = beside.value_or(background);
        }
    }
    return result;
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
    const QList<Drawn> drawn = drawnLines(pieces.all(), letter);
    if (std::all_of(drawn.begin(), drawn.end(), [](Drawn d) { return d == Drawn::text; }))
        return grey;
    QList<bool> erase(qsizetype(grey.width()) * grey.height(), false);
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const QRect box = pieces.all()[i].box;
        if (drawn[i] == Drawn::stroke)
            markStraightRuns(pieces, int(i), box, letter, erase, grey.width());
        else if (drawn[i] == Drawn::frame)
            markStrokes(pieces, int(i), box, erase, grey.width());
    }
    return paintedOver(grey, erase, background);
}

} // namespace quillane::tesseract_module
