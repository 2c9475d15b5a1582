/*
 * Splits a note line into plain and bold runs and draws them as one laid-out text. pieces cuts the
 * text at the delimiters that NoteInline finds; paint joins the pieces again, with a format range
 * for each, and lets QTextLayout break the lines. When the text goes on past the allowed lines,
 * the last one is rebuilt from the remaining text with an ellipsis. The format ranges count units
 * of the joined string, so each step that cuts the string has to shift or clip them alike.
 */
#include "lineui/NoteInlineText.h"

#include "core/NoteInline.h"
#include "platform/OutsideText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace quillane {

namespace {

struct Styled {
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

// Each range starts where the joined text ends at that moment, so it is added before the piece's
// text: "ab" and a bold "cd" give start 0, length 2 and start 2, length 2.
Styled styled(const QList<NoteInlineText::Piece>& pieces, const QColor& colour, bool struckThrough) {
    Styled result;
    for (const NoteInlineText::Piece& piece : pieces) {
        QTextCharFormat format;
        format.setForeground(colour);
        format.setFontStrikeOut(struckThrough);
        if (piece.bold)
            format.setFontWeight(QFont::Bold);
        // A note's text may have been pasted from anywhere: its controls show as marks (one
        // for one, so the ranges hold) rather than reorder or hide the line.
        result.formats.append({int(result.text.size()), int(piece.text.size()), format});
        result.text += OutsideText::shown(piece.text, OutsideText::Breaks::mark);
    }
    return result;
}

// The formats clipped to the first `length` units, the ellipsis taking the last one's look.
QList<QTextLayout::FormatRange> cut(const QList<QTextLayout::FormatRange>& formats, int length, int extra) {
    // Needs the ranges in ascending order, since it stops at the first one past the cut. Ranges
    // (0, 5) and (5, 4) cut to 7 with 1 extra become (0, 5) and (5, 3).
    QList<QTextLayout::FormatRange> kept;
    for (QTextLayout::FormatRange range : formats) {
        if (range.start >= length)
            break;
        range.length = std::min(range.length, length - range.start);
        kept.append(range);
    }
    if (!kept.isEmpty())
        kept.last().length += extra;
    return kept;
}

} // namespace

// "a **b** c" gives "a ", a bold "b" and " c". Text without spans comes back whole as one plain
// piece, even when it is empty.
QList<NoteInlineText::Piece> NoteInlineText::pieces(const QString& text) {
    const QList<NoteInline::Span> spans = NoteInline::spans(text);
    if (spans.isEmpty())
        return {{text, false}};
    QList<NoteInline::Range> delimiters;
    for (const NoteInline::Span& span : spans)
        delimiters << span.delimiters[0] << span.delimiters[1];
    // Delimiters are collected in pairs, span by span; the single pass below needs them in text
    // order.
    std::stable_sort(delimiters.begin(), delimiters.end(),
                     [](const auto& a, const auto& b) { return a.location < b.location; });
    const auto insideSomeSpan = [&](qsizetype from, qsizetype to) {
        return std::any_of(spans.begin(), spans.end(), [&](const NoteInline::Span& span) {
            return span.inner.location <= from && to <= span.inner.end();
        });
    };
    QList<Piece> result;
    qsizetype cursor = 0;
    // Two delimiters side by side leave nothing between them, and no empty piece is added.
    const auto append = [&](qsizetype to) {
        if (to > cursor)
            result.append({text.mid(cursor, to - cursor), insideSomeSpan(cursor, to)});
    };
    for (const NoteInline::Range& delimiter : delimiters) {
        // A delimiter that starts inside one already passed is skipped, so the cursor does not go
        // back and repeat text.
        if (delimiter.location < cursor)
            continue;
        append(delimiter.location);
        cursor = delimiter.end();
    }
    append(text.size());
    return result;
}

void NoteInlineText::paint(QPainter& painter, const QList<Piece>& pieces, const QRectF& box, const QFont& font,
                           int lines, const QColor& colour, bool struckThrough) {
    const Styled whole = styled(pieces, colour, struckThrough);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    QTextLayout layout(whole.text, font);
    layout.setTextOption(option);
    layout.setFormats(whole.formats);
    layout.beginLayout();
    QList<QTextLine> shown;
    bool more = false;
    // One line more than allowed is asked for, just to learn whether text remains; with 2 lines
    // allowed, a valid third one sets `more` and is not drawn.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (shown.size() == lines) {
            more = true;
            break;
        }
        line.setLineWidth(box.width());
        shown.append(line);
    }
    layout.endLayout();

    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.height();
    // Two lines of 15 in a box of 40 leave 5 above and 5 below.
    double y = box.top() + (box.height() - lineHeight * shown.size()) / 2;
    for (qsizetype i = 0; i < shown.size(); ++i, y += lineHeight) {
        const bool last = i == shown.size() - 1;
        if (!(last && more)) {
            // draw adds the line's own position to the point, so that is taken off first and the
            // even steps of y decide.
            shown[i].draw(&painter, QPointF(box.left(), y - shown[i].y()));
            continue;
        }
        // The last line shown takes the rest of the text, cut short to fit.
        const int start = shown[i].textStart();
        const QString rest = whole.text.mid(start).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Measured in bold, the widest look a run can have here, so that a cut line with bold runs
        // still fits; plain text may end a little early.
        QFont widest = font;
        widest.setWeight(QFont::Bold);
        const QString elided = QFontMetricsF(widest).elidedText(rest, Qt::ElideRight, box.width());
        // The elided string's last unit is taken as the ellipsis and added again below: 12 units
        // mean 11 of text.
        const int kept = int(std::max<qsizetype>(0, elided.size() - 1));
        QList<QTextLayout::FormatRange> formats;
        for (QTextLayout::FormatRange range : whole.formats) {
            range.start -= start;
            if (range.start + range.length <= 0)
                continue;
            // The length gives up what lies before the tail while the start is still negative.
            // With the tail at 20, a range (15, 10) becomes (-5, 10) and then (0, 5).
            range.length += std::min(range.start, 0);
            range.start = std::max(range.start, 0);
            formats.append(range);
        }
        QTextLayout tail(rest.left(kept) + QChar(0x2026), font);
        tail.setFormats(cut(formats, kept, 1));
        tail.beginLayout();
        QTextLine line = tail.createLine();
        // Twice the width, so a small difference from the measured width cannot wrap the tail.
        line.setLineWidth(box.width() * 2);
        tail.endLayout();
        line.draw(&painter, QPointF(box.left(), y));
    }
}

} // namespace quillane
