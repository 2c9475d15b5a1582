#include "platform/tesseract/GlyphCells.h"

#include "platform/tesseract/PixelGrid.h"

#include <QMap>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace quillane::tesseract_module {

namespace {

struct Grid {
    int pitch = 0;
    int start = 0; // the first column of a cell, counted from the band's left, less than pitch
};

// Columns of a pitch's residue are empty when they hold less than a fiftieth of the ink: a
// glyph that fills its whole cell (a box-drawing line, a cursor) does not hide the pitch.
bool emptyColumns(int ink, int total) {
    return ink * 50 <= total;
}

// The smallest pitch at which one residue of the columns is empty, and the cells' first
// column: in the middle of the run of empty residues, so that a glyph drawn a column off the
// middle of its cell still has its middle in it. A proportional font keeps no such residue.
std::optional<Grid> gridOf(const std::vector<int>& columnInk, int lineHeight) {
    int total = 0;
    for (const int ink : columnInk)
        total += ink;
    for (int pitch = 3; pitch <= std::max(3, lineHeight); ++pitch) {
        std::vector<int> residues(size_t(pitch), 0);
        for (size_t x = 0; x < columnInk.size(); ++x)
            residues[x % size_t(pitch)] += columnInk[x];
        const auto least = std::min_element(residues.begin(), residues.end());
        if (!emptyColumns(*least, total))
            continue;
        int first = int(least - residues.begin());
        int run = 1;
        while (run < pitch && emptyColumns(residues[size_t((first + pitch - 1) % pitch)], total)) {
            first = (first + pitch - 1) % pitch;
            ++run;
        }
        while (run < pitch && emptyColumns(residues[size_t((first + run) % pitch)], total))
            ++run;
        return Grid{pitch, (first + (run + 1) / 2) % pitch};
    }
    return std::nullopt;
}

struct Ground {
    int shade = 0;
    bool smooth = false;
};

// The band's most common shade: its ground, when it has at most `mostShades` shades (crisp) or
// that shade covers most of it (smoothed text on a plain ground). A photograph has neither.
std::optional<Ground> groundOf(const QImage& grey, const QRect& band, int mostShades) {
    std::array<int, 256> counts{};
    for (int y = band.top(); y <= band.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = band.left(); x <= band.right(); ++x)
            ++counts[row[x]];
    }
    const int shade = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
    if (std::count_if(counts.begin(), counts.end(), [](int n) { return n > 0; }) <= mostShades)
        return Ground{shade, false};
    const qint64 pixels = qint64(band.width()) * band.height();
    if (2 * qint64(counts[size_t(shade)]) > pixels)
        return Ground{shade, true};
    return std::nullopt;
}

bool isInk(uchar shade, int ground) {
    return std::abs(int(shade) - ground) >= GlyphCells::leastContrast;
}

// The rows of the line the area's middle row is in: the run of rows with ink around it. The
// engine's box of a line at times takes in the lines around it; a row of ground parts lines
// (and, in a line with no tall letter, an i's dot from its stem: such an i is then left as
// read).
QRect rowsOfLine(const QImage& grey, const QRect& area, int ground) {
    std::vector<bool> inked(size_t(area.height()), false);
    for (int y = 0; y < area.height(); ++y) {
        const uchar* row = grey.constScanLine(area.top() + y);
        for (int x = area.left(); x <= area.right() && !inked[size_t(y)]; ++x)
            inked[size_t(y)] = isInk(row[x], ground);
    }
    const int rows = area.height();
    const auto hasInk = [&](int y) { return y >= 0 && y < rows && inked[size_t(y)]; };
    int middle = rows / 2;
    for (int away = 0; away < rows && !hasInk(middle); ++away)
        middle = hasInk(rows / 2 - away) ? rows / 2 - away : rows / 2 + away;
    if (!hasInk(middle))
        return {};
    int top = middle;
    while (hasInk(top - 1))
        --top;
    int bottom = middle;
    while (hasInk(bottom + 1))
        ++bottom;
    return QRect(area.left(), area.top() + top, area.width(), bottom - top + 1);
}

// The band's pieces of ink, each as the cell it belongs to: the one its middle stands in. A
// piece wider than a cell and a half is more than one glyph run together; it is cut at the
// cells' edges.
QMap<int, std::vector<QPoint>> inkByCell(const PixelGrid<bool>& ink, const Grid& grid) {
    QMap<int, std::vector<QPoint>> cells;
    const auto cellAt = [&](double x) { return int(std::floor((x - grid.start) / grid.pitch)); };
    PixelGrid<int> labels(ink.size());
    int label = 0;
    for (int y = 0; y < ink.size().height(); ++y)
        for (int x = 0; x < ink.size().width(); ++x) {
            if (!ink[{x, y}] || labels[{x, y}] != 0)
                continue;
            const QRect piece =
                flood(labels, {x, y}, ++label, true, [&](QPoint p) { return ink[p]; }).box;
            const bool runTogether = 2 * piece.width() > 3 * grid.pitch;
            const int whole = cellAt((piece.left() + piece.right()) / 2.0);
            for (int py = piece.top(); py <= piece.bottom(); ++py)
                for (int px = piece.left(); px <= piece.right(); ++px)
                    if (labels[{px, py}] == label)
                        cells[runTogether ? cellAt(px) : whole].push_back({px, py});
        }
    return cells;
}

// A cell's ink, in a frame three cells wide around it (a glyph reaches a little into its
// neighbours) and as tall as the band.
GlyphCells::Cell cellOf(int index, const std::vector<QPoint>& pixels, const Grid& grid,
                        const QRect& band) {
    const int left = grid.start + index * grid.pitch;
    PixelGrid<bool> frame(QSize(3 * grid.pitch, band.height()));
    int leftmost = pixels.front().x();
    int rightmost = leftmost;
    for (const QPoint& p : pixels) {
        frame[p - QPoint(left - grid.pitch, 0)] = true;
        leftmost = std::min(leftmost, p.x());
        rightmost = std::max(rightmost, p.x());
    }
    return {band.left() + left, band.left() + (leftmost + rightmost) / 2, GlyphInk(frame)};
}

// The row most of the cells' ink ends on; the lower of two as common.
int baselineOf(const QList<GlyphCells::Cell>& cells) {
    QMap<int, int> bottoms;
    for (const GlyphCells::Cell& cell : cells)
        ++bottoms[cell.ink.bottom()];
    int baseline = 0;
    int most = 0;
    for (auto it = bottoms.cbegin(); it != bottoms.cend(); ++it)
        if (it.value() >= most) {
            most = it.value();
            baseline = it.key();
        }
    return baseline;
}

} // namespace

std::optional<GlyphCells> GlyphCells::of(const QImage& grey, const QRect& lineBox) {
    const QRect area = lineBox.adjusted(0, -1, 0, 1) & grey.rect();
    if (area.width() < 3 || area.height() < 3 || grey.format() != QImage::Format_Grayscale8)
        return std::nullopt;
    const std::optional<Ground> found = groundOf(grey, area, mostShades);
    if (!found)
        return std::nullopt;
    const int ground = found->shade;
    const QRect band = rowsOfLine(grey, area, ground);
    if (band.height() < 3)
        return std::nullopt;
    PixelGrid<bool> ink(band.size());
    std::vector<int> columnInk(size_t(band.width()), 0);
    for (int y = 0; y < band.height(); ++y) {
        const uchar* row = grey.constScanLine(band.top() + y) + band.left();
        for (int x = 0; x < band.width(); ++x)
            if (isInk(row[x], ground)) {
                ink[{x, y}] = true;
                ++columnInk[size_t(x)];
            }
    }
    const std::optional<Grid> grid = gridOf(columnInk, band.height());
    // A fixed-pitch font's lines, capitals to descenders, are not much over twice as tall as
    // its cells are wide; a taller band is lines set too close to part.
    if (!grid || 2 * band.height() > 5 * grid->pitch)
        return std::nullopt;
    GlyphCells cells;
    cells.cellWidth = grid->pitch;
    cells.smooth = found->smooth;
    const QMap<int, std::vector<QPoint>> pieces = inkByCell(ink, *grid);
    for (auto it = pieces.cbegin(); it != pieces.cend(); ++it)
        cells.inked.append(cellOf(it.key(), it.value(), *grid, band));
    // Fewer glyphs than this say nothing of a pitch.
    if (cells.inked.size() < 3)
        return std::nullopt;
    cells.baselineRow = baselineOf(cells.inked);
    return cells;
}

} // namespace quillane::tesseract_module
