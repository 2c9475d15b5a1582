#include "core/NoteCardLayout.h"

#include "core/NoteInline.h"

#include <QFont>
#include <QGuiApplication>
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

// The system font at 12 points; a point is one device-independent pixel here.
QFont measuringFont() {
    QFont font(QGuiApplication::font().family());
    font.setPixelSize(fontSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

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

int textLinesFor(double measured) {
    const int lines = int(std::ceil(measured / textLineHeight));
    return std::clamp(lines, 1, mostTextLines);
}

} // namespace

NoteCardLayout::Arrangement NoteCardLayout::arrange(const Note& note) {
    Arrangement arrangement;
    arrangement.items = note.items();
    arrangement.rows.reserve(arrangement.items.size());
    const QFont font = measuringFont();
    double top = firstRowTop;
    int numberRun = 0;
    for (qsizetype index = 0; index < arrangement.items.size(); ++index) {
        const NoteItem& item = arrangement.items.at(index);
        const double width = item.mark.isEmpty() ? plainMeasuringWidth : markedMeasuringWidth;
        const int lines = textLinesFor(measuredHeight(NoteInline::rendered(item.text), width, font));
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
