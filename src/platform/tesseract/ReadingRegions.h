#pragma once

#include <QImage>
#include <QList>
#include <QRect>

namespace quillane::tesseract_module {

// A screen is read the way a person reads it: from the top, each printed line from its start.
// The picture is cut, again and again, at its widest empty band: across at a gap between
// lines, or down at a gutter between columns. A gutter is a band with no ink from the top of
// its region to the bottom, at least a line tall wide, whose two sides hold printed lines of
// their own: where the lines on both sides stand at the same heights, one under the other,
// the band is a gap between aligned words of one line (a terminal's columns, a table) and the
// lines are read across it, unless both sides are running text (two columns of a page set on
// one grid of lines). Each region left is then read as one column, line after line.
class ReadingRegions {
public:
    // Ink: a step of at least this much grey to the next pixel across or down.
    static constexpr int inkStep = 40;
    // Two sides stand "line for line" when this share of the lines of each has a partner.
    static constexpr double alignedShare = 0.85;
    // The fewest printed lines a grid has.
    static constexpr int smallestGrid = 3;
    // A row or column inked in one stroke over this share of its region is a rule…
    static constexpr double ruleShare = 0.9;
    // …and so is a bare line down over this share (a scroll bar's edge): nothing is drawn
    // beside it in most of its rows, as a letter's stem has its bowls and arms.
    static constexpr double bareRuleShare = 0.8;

    struct Region {
        QRect area;
        // Its lines stand line for line across a band from top to bottom: a grid of aligned
        // columns, each line to be read across them all.
        bool grid = false;
        // A grid's printed lines, each with what lies between it and its neighbours, to be
        // read one by one: read as one block, a line takes strokes of the lines beside it.
        QList<QRect> lines;
        // A column of running text beside another (a page set in columns): read apart, or
        // where their lines stand at the same heights the engine reads a line of each in turn.
        bool pageColumn = false;
    };

    // The regions of the grey picture in reading order (left to right across a gutter, top to
    // bottom across a gap), each with a margin; none when the picture has no ink.
    static QList<Region> of(const QImage& grey);

    // The ink mask's runs of inked rows within `area`: the printed lines, top to bottom.
    struct Run {
        int start = 0;
        int end = 0; // one past
    };

private:
    ReadingRegions(const QImage& grey);
    void cut(QRect area, int depth, QList<Region>& regions) const;
    void markPageColumns(QList<Region>& regions) const;
    QRect inked(const QRect& area) const;
    // An area's rules and the rows and columns holding a line's ink, indexed from its edges.
    struct Profile {
        QRect area;
        QList<bool> ruledRows, ruledColumns, inkedRows, inkedColumns;
        QList<Run> rows() const;
        QList<Run> emptyColumns() const;
        QList<Run> emptyRows() const;
    };
    Profile profileOf(const QRect& area) const;
    bool isBareLine(int x, int top, int bottom) const;
    bool lineForLine(const QRect& left, const QRect& right, int lineHeight) const;
    bool isRunningText(const QRect& side, int lineHeight) const;
    static int medianHeight(const QList<Run>& runs);
    // The median of the gaps between the runs.
    static int medianGap(const QList<Run>& runs);
    static QList<QRect> linesOf(const QList<Run>& runs, const QRect& bounds);

    int width_ = 0, height_ = 0;
    QList<quint8> ink_; // 1 where a pixel is ink
    bool at(int x, int y) const { return ink_[qsizetype(y) * width_ + x] != 0; }
};

} // namespace quillane::tesseract_module
