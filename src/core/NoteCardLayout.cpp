#include "core/NoteCardLayout.h"

#include "core/NoteInline.h"

#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

constexpr double firstRowTop = 26;
constexpr double rowLeft = 10;
constexpr double rowWidth = 190;
constexpr double plainMeasuringWidth = 188;
constexpr double markedMeasuringWidth = 163;
constexpr int fontSize = 12;
constexpr double textLineHeight = 16;
constexpr int mostTextLines = 3;
constexpr double boxWidth = 20;
constexpr double recordingHeight = 28;
constexpr double spaceBelowRows = 18 + 10;

// Height of the text wrapped to `width`; a word wider than the line breaks inside.
double measuredHeight(const QString& text, double width, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// Measures in the system font at 12 points (a point is one device-independent pixel
// here). Shaping text is the costly part of arranging a card, and the line arranges every
// note card again on each change, so measured heights are kept per text until the
// application font changes.
class Measurer {
public:
    double height(const QString& text, double width) {
        refreshFont();
        QHash<QString, double>& heights = width == plainMeasuringWidth ? plainHeights_ : markedHeights_;
        if (const auto known = heights.constFind(text); known != heights.constEnd())
            return *known;
        if (heights.size() >= keptHeights)
            heights.clear();
        const double measured = measuredHeight(text, width, font_);
        heights.insert(text, measured);
        return measured;
    }

private:
    static constexpr qsizetype keptHeights = 20000;

    void refreshFont() {
        const QString family = QGuiApplication::font().family();
        if (family == family_ && !family_.isNull())
            return;
        family_ = family;
        font_ = QFont(family);
        font_.setPixelSize(fontSize);
        font_.setWeight(QFont::Normal);
        font_.setItalic(false);
        plainHeights_.clear();
        markedHeights_.clear();
    }

    QString family_;
    QFont font_;
    QHash<QString, double> plainHeights_;
    QHash<QString, double> markedHeights_;
};

Measurer& measurer() {
    thread_local Measurer shared;
    return shared;
}

int textLinesFor(double measured) {
    const int lines = int(std::ceil(measured / textLineHeight));
    return std::clamp(lines, 1, mostTextLines);
}

} // namespace

NoteCardLayout::Arrangement NoteCardLayout::arrange(const Note& note) {
    Arrangement arrangement;
    arrangement.items = note.items();
    arrangement.rows.reserve(arrangement.items.size());
    Measurer& measuring = measurer();
    double top = firstRowTop;
    int numberRun = 0;
    for (qsizetype index = 0; index < arrangement.items.size(); ++index) {
        const NoteItem& item = arrangement.items.at(index);
        const double width = item.mark.isEmpty() ? plainMeasuringWidth : markedMeasuringWidth;
        const int lines = textLinesFor(measuring.height(NoteInline::rendered(item.text), width));
        const double height = textLineHeight * lines;

        Row row;
        row.index = int(index);
        row.rect = QRectF(rowLeft, top, rowWidth, height);
        if (item.isTodo())
            row.box = QRectF(rowLeft, top + 1, boxWidth, height - 2);
        if (item.kind == NoteItem::Kind::numbered) {
            numberRun += 1;
            row.number = numberRun;
        } else {
            numberRun = 0;
        }
        row.bullet = item.kind == NoteItem::Kind::bullet;
        row.lines = lines;
        arrangement.rows.append(row);
        top += height;
    }
    arrangement.fullHeight = top + (note.recording ? recordingHeight : 0) + spaceBelowRows;
    arrangement.height = std::clamp(arrangement.fullHeight, minHeight, maxHeight);
    return arrangement;
}

} // namespace quillane
