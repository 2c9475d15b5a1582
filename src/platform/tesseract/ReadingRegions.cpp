#include "platform/tesseract/ReadingRegions.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace quillane::tesseract_module {

namespace {

constexpr int deepest = 24;

// Runs of true in a profile, as [start, end) offsets from `origin`.
template <typename Test>
QList<ReadingRegions::Run> runsOf(int origin, int length, Test test) {
    QList<ReadingRegions::Run> runs;
    int start = -1;
    for (int i = 0; i <= length; ++i) {
        const bool on = i < length && test(origin + i);
        if (on && start < 0)
            start = origin + i;
        else if (!on && start >= 0) {
            runs.append({start, origin + i});
            start = -1;
        }
    }
    return runs;
}

int span(const ReadingRegions::Run& run) { return run.end - run.start; }

} // namespace

ReadingRegions::ReadingRegions(const QImage& grey) : width_(grey.width()), height_(grey.height()) {
    ink_.fill(0, qsizetype(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        const uchar* row = grey.constScanLine(y);
        const uchar* below = y + 1 < height_ ? grey.constScanLine(y + 1) : nullptr;
        for (int x = 0; x < width_; ++x) {
            const int here = row[x];
            const bool across = x + 1 < width_ && std::abs(here - row[x + 1]) >= inkStep;
            const bool down = below && std::abs(here - below[x]) >= inkStep;
            if (across || down)
                ink_[qsizetype(y) * width_ + x] = 1;
        }
    }
}

QList<ReadingRegions::Region> ReadingRegions::of(const QImage& grey) {
    QList<Region> regions;
    if (grey.isNull() || grey.format() != QImage::Format_Grayscale8)
        return regions;
    const ReadingRegions page(grey);
    page.cut(grey.rect(), 0, regions);
    page.markPageColumns(regions);
    return regions;
}

// Regions of running text side by side, their lines at the same heights.
void ReadingRegions::markPageColumns(QList<Region>& regions) const {
    struct Text {
        QRect ink;
        int line = 0;
    };
    QList<std::optional<Text>> running;
    for (const Region& region : regions) {
        const QRect ink = inked(region.area);
        const QList<Run> lines = ink.isEmpty() ? QList<Run>() : profileOf(ink).rows();
        const int line = medianHeight(lines);
        const bool text = !region.grid && lines.size() >= smallestGrid && isRunningText(ink, line);
        running.append(text ? std::optional<Text>(Text{ink, line}) : std::nullopt);
    }
    for (qsizetype i = 0; i < regions.size(); ++i)
        for (qsizetype j = i + 1; j < regions.size(); ++j) {
            if (!running[i] || !running[j])
                continue;
            const QRect a = running[i]->ink, b = running[j]->ink;
            if ((a.right() < b.left() || b.right() < a.left()) &&
                lineForLine(a, b, std::max(running[i]->line, running[j]->line)))
                regions[i].pageColumn = regions[j].pageColumn = true;
        }
}

void ReadingRegions::cut(QRect area, int depth, QList<Region>& regions) const {
    area = inked(area);
    if (area.isEmpty())
        return;
    const Profile profile = profileOf(area);
    const QList<Run> printed = profile.rows();
    const int line = medianHeight(printed);
    // A grid has rows: lines standing side by side once are only words apart.
    const bool rowsEnough = printed.size() >= smallestGrid;
    bool grid = false;
    if (depth < deepest && line > 0) {
        // The widest gutter, then the widest gap between lines.
        QList<Run> gutters = profile.emptyColumns();
        std::stable_sort(gutters.begin(), gutters.end(), [](const Run& a, const Run& b) { return span(a) > span(b); });
        for (const Run& gutter : gutters) {
            // A narrow band is no gutter, but lines standing line for line across it still
            // make a grid (a line number beside its line of code).
            const bool narrow = span(gutter) < line;
            if (narrow && 4 * span(gutter) < line)
                break;
            const QRect left(QPoint(area.left(), area.top()), QPoint(gutter.start - 1, area.bottom()));
            const QRect right(QPoint(gutter.end, area.top()), QPoint(area.right(), area.bottom()));
            // Lines that stand line for line across the band are one line each, unless
            // both sides are running text: two columns of a page set on one grid.
            const QRect leftInk = inked(left), rightInk = inked(right);
            const bool aligned = lineForLine(leftInk, rightInk, line);
            if (narrow || (aligned && !(isRunningText(leftInk, line) && isRunningText(rightInk, line)))) {
                grid = grid || (aligned && rowsEnough);
                continue;
            }
            cut(left, depth + 1, regions);
            cut(right, depth + 1, regions);
            return;
        }
        // A gap of a line or more, or a rule drawn across (a bar's edge, a border), parts
        // what lies above from what lies below; the rows of a grid stay together however far
        // apart they are set (a table's padded cells), parted only by a gap clearly wider than
        // their others, or a rule.
        QList<Run> gaps = profile.emptyRows();
        const int usualGap = medianGap(printed);
        const auto parts = [&](const Run& gap) {
            if (span(gap) >= line && (!grid || span(gap) >= 2 * usualGap))
                return true;
            for (int y = gap.start; y < gap.end; ++y)
                if (profile.ruledRows[y - area.top()])
                    return true;
            return false;
        };
        gaps.removeIf([&](const Run& gap) { return !parts(gap); });
        const auto widest = std::max_element(gaps.begin(), gaps.end(), [](const Run& a, const Run& b) { return span(a) < span(b); });
        if (widest != gaps.end()) {
            cut(QRect(QPoint(area.left(), area.top()), QPoint(area.right(), widest->start - 1)), depth + 1, regions);
            cut(QRect(QPoint(area.left(), widest->end), QPoint(area.right(), area.bottom())), depth + 1, regions);
            return;
        }
    }
    // The engine reads a line best with a margin of paper round it: half a line, which no
    // cut made here is narrower than, so no other region's ink comes in.
    const int margin = std::max(2, line / 2);
    const QRect withMargin = area.adjusted(-margin, -margin, margin, margin).intersected(QRect(0, 0, width_, height_));
    regions.append({withMargin, grid, grid ? linesOf(printed, withMargin) : QList<QRect>()});
}

// The smallest rectangle of `area` that holds all of its ink.
QRect ReadingRegions::inked(const QRect& area) const {
    int left = area.right() + 1, right = area.left() - 1, top = area.bottom() + 1, bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (at(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// One scan of the area. Rules are rows (or columns) inked in one stroke over most of its
// width (or height): a border or the edge of a shaded band rather than the ink of a line.
// What is left is the lines' ink, by row and by column.
ReadingRegions::Profile ReadingRegions::profileOf(const QRect& area) const {
    Profile profile{area, QList<bool>(area.height()), QList<bool>(area.width()), QList<bool>(area.height()),
                    QList<bool>(area.width())};
    QList<int> columnRun(area.width()), columnLongest(area.width()), longestEnd(area.width());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = 0, longest = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            const int i = x - area.left();
            const bool inked = at(x, y);
            run = inked ? run + 1 : 0;
            longest = std::max(longest, run);
            columnRun[i] = inked ? columnRun[i] + 1 : 0;
            if (columnRun[i] > columnLongest[i]) {
                columnLongest[i] = columnRun[i];
                longestEnd[i] = y + 1;
            }
        }
        profile.ruledRows[y - area.top()] = longest >= ruleShare * area.width();
    }
    for (int i = 0; i < area.width(); ++i)
        profile.ruledColumns[i] =
            columnLongest[i] >= ruleShare * area.height() ||
            (columnLongest[i] >= bareRuleShare * area.height() &&
             isBareLine(area.left() + i, longestEnd[i] - columnLongest[i], longestEnd[i]));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (profile.ruledRows[y - area.top()])
            continue;
        for (int x = area.left(); x <= area.right(); ++x)
            if (at(x, y) && !profile.ruledColumns[x - area.left()]) {
                profile.inkedRows[y - area.top()] = true;
                profile.inkedColumns[x - area.left()] = true;
            }
    }
    return profile;
}

// Whether the line down column `x` over rows [top, bottom) has nothing drawn beside it, two
// pixels off on either side, in most of its rows.
bool ReadingRegions::isBareLine(int x, int top, int bottom) const {
    int beside = 0;
    for (int y = top; y < bottom; ++y)
        beside += (x >= 2 && at(x - 2, y)) || (x + 2 < width_ && at(x + 2, y)) ? 1 : 0;
    return 10 * beside <= 3 * (bottom - top);
}

// The printed lines, top to bottom: runs of rows holding a line's ink.
QList<ReadingRegions::Run> ReadingRegions::Profile::rows() const {
    return runsOf(area.top(), area.height(), [&](int y) { return inkedRows[y - area.top()]; });
}

// Columns with no ink of a line from the area's top to its bottom.
QList<ReadingRegions::Run> ReadingRegions::Profile::emptyColumns() const {
    return runsOf(area.left(), area.width(), [&](int x) { return !inkedColumns[x - area.left()]; });
}

QList<ReadingRegions::Run> ReadingRegions::Profile::emptyRows() const {
    return runsOf(area.top(), area.height(), [&](int y) { return !inkedRows[y - area.top()]; });
}

// Whether nearly every printed line on each side has one on the other at the same height.
bool ReadingRegions::lineForLine(const QRect& left, const QRect& right, int lineHeight) const {
    if (left.isEmpty() || right.isEmpty())
        return true; // nothing on one side: no second column to read apart
    const QList<Run> a = profileOf(left).rows(), b = profileOf(right).rows();
    const auto partnered = [lineHeight](const QList<Run>& these, const QList<Run>& those) {
        int found = 0;
        for (const Run& run : these) {
            const int middle = (run.start + run.end) / 2;
            for (const Run& other : those)
                if (std::abs((other.start + other.end) / 2 - middle) * 4 <= lineHeight) {
                    ++found;
                    break;
                }
        }
        return found >= alignedShare * these.size();
    };
    return partnered(a, b) && partnered(b, a);
}

// Lines of several words whose spaces fall anywhere: no band inside runs from top to bottom
// as a table's or a terminal's columns do.
bool ReadingRegions::isRunningText(const QRect& side, int lineHeight) const {
    if (side.isEmpty())
        return false;
    const Profile profile = profileOf(side);
    for (const Run& band : profile.emptyColumns())
        if (2 * span(band) >= lineHeight)
            return false;
    QList<int> words;
    for (const Run& row : profile.rows()) {
        const QRect band(QPoint(side.left(), row.start), QPoint(side.right(), row.end - 1));
        int count = 0;
        for (const Run& gap : profileOf(band).emptyColumns())
            if (5 * span(gap) >= lineHeight)
                ++count;
        words.append(count + 1);
    }
    // A side of rules alone has no lines.
    if (words.isEmpty())
        return false;
    std::nth_element(words.begin(), words.begin() + words.size() / 2, words.end());
    return words[words.size() / 2] >= 3;
}

// Each printed line across the whole of `bounds`, reaching halfway to the lines above and
// below it (to the bounds' edge for the first and the last).
QList<QRect> ReadingRegions::linesOf(const QList<Run>& runs, const QRect& bounds) {
    QList<QRect> lines;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const int top = i == 0 ? bounds.top() : (runs[i - 1].end + runs[i].start) / 2;
        const int bottom = i + 1 == runs.size() ? bounds.bottom() + 1 : (runs[i].end + runs[i + 1].start + 1) / 2;
        lines.append(QRect(bounds.left(), top, bounds.width(), bottom - top));
    }
    return lines;
}

int ReadingRegions::medianGap(const QList<Run>& runs) {
    QList<Run> gaps;
    for (qsizetype i = 1; i < runs.size(); ++i)
        gaps.append({runs[i - 1].end, runs[i].start});
    return medianHeight(gaps);
}

int ReadingRegions::medianHeight(const QList<Run>& runs) {
    if (runs.isEmpty())
        return 0;
    QList<int> heights;
    for (const Run& run : runs)
        heights.append(span(run));
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

} // namespace quillane::tesseract_module
