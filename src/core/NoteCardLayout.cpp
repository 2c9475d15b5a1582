#include "core/NoteCardLayout.h"

#include "core/NoteInline.h"
#include "core/NoteMark.h"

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

// Three text lines hold far fewer characters than this: a line measured as its start takes
// no fewer lines than it would whole.
int textLinesOf(Measurer& measuring, const QString& rendered, double width) {
    if (rendered.size() <= NoteCardLayout::mostMeasuredCharacters)
        return textLinesFor(measuring.height(rendered, width));
    return std::max(textLinesFor(measuring.height(rendered.left(NoteCardLayout::mostMeasuredCharacters), width)),
                    mostTextLines);
}

// The arrangements made last, most recent first. A kept note's text shares its characters
// with the note arranged again, so the comparison mostly ends at the first pointer.
struct Kept {
    QString text;
    bool recording = false;
    QString family;
    NoteCardLayout::Arrangement arrangement;
};

QList<Kept>& kept() {
    thread_local QList<Kept> arrangements;
    return arrangements;
}

constexpr qsizetype keptArrangements = 32;

bool sameText(const QString& a, const QString& b) {
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

} // namespace

NoteCardLayout::Arrangement NoteCardLayout::arrange(const Note& note) {
    const QString family = QGuiApplication::font().family();
    QList<Kept>& arrangements = kept();
    for (qsizetype i = 0; i < arrangements.size(); ++i) {
        const Kept& candidate = arrangements.at(i);
        if (candidate.recording == note.recording.has_value() && candidate.family == family &&
            sameText(candidate.text, note.text)) {
            arrangements.move(i, 0);
            return arrangements.first().arrangement;
        }
    }
    Arrangement arrangement = arrangeAnew(note);
    if (arrangements.size() >= keptArrangements)
        arrangements.removeLast();
    arrangements.prepend({note.text, note.recording.has_value(), family, arrangement});
    return arrangement;
}

// Whether every tick box of the whole note is done, looked at line by line without keeping
// its items.
bool everyTickBoxDone(const QString& text) {
    bool anyBox = false;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        const QStringView line = QStringView(text).mid(start, end < 0 ? -1 : end - start);
        // A tick box opens its line with "- [" or "[": only such lines are parsed.
        if (line.startsWith(u'[') || line.startsWith(u"- [")) {
            const std::optional<NoteMark::Match> mark = NoteMark::match(line.toString());
            if (mark && mark->kind == NoteItem::Kind::todo) {
                if (!mark->done)
                    return false;
                anyBox = true;
            }
        }
        if (end < 0)
            return anyBox;
        start = end + 1;
    }
}

NoteCardLayout::Arrangement NoteCardLayout::arrangeAnew(const Note& note) {
    Arrangement arrangement;
    arrangement.items = note.items(mostRows);
    arrangement.allDone = everyTickBoxDone(note.text);
    arrangement.rows.reserve(arrangement.items.size());
    Measurer& measuring = measurer();
    double top = firstRowTop;
    int numberRun = 0;
    for (qsizetype index = 0; index < arrangement.items.size(); ++index) {
        NoteItem& item = arrangement.items[index];
        const double width = item.mark.isEmpty() ? plainMeasuringWidth : markedMeasuringWidth;
        // Of a line longer than it can show, only its start is kept, measured and drawn.
        if (item.text.size() > 2 * mostMeasuredCharacters)
            item.text = item.text.left(2 * mostMeasuredCharacters) + QStringLiteral("…");
        const int lines = textLinesOf(measuring, NoteInline::rendered(item.text), width);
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
