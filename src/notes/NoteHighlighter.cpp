/*
 * Styles each line by itself from its list mark and bold spans. highlightBlock() works in passes
 * whose order matters: setFormat() replaces the whole format of a range, so the later passes read
 * the present format first and change one property of it. A new ink restyles the whole document.
 */
#include "notes/NoteHighlighter.h"

#include "core/NoteInline.h"
#include "core/NoteMark.h"
#include "core/VuxTokens.h"

namespace quillane {

NoteHighlighter::NoteHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void NoteHighlighter::setInk(const QColor& ink) {
    if (ink_ == ink)
        return;
    ink_ = ink;
    rehighlight();
}

QColor NoteHighlighter::inkFor(std::optional<NoteTint> tint, const QColor& paletteText) {
    return tint ? QColor::fromRgbF(0.16f, 0.15f, 0.14f) : paletteText;
}

std::optional<std::pair<int, int>> NoteHighlighter::bracketOf(const QString& line) {
    const std::optional<NoteMark::Match> match = NoteMark::match(line);
    if (!match || match->kind != NoteItem::Kind::todo)
        return std::nullopt;
    // In a mark "- [ ] " the bracket is found at 2, which gives the pair 2 and 3.
    const qsizetype open = match->mark.indexOf(QLatin1Char('['));
    if (open < 0)
        return std::nullopt;
    return std::pair{int(open), 3};
}

void NoteHighlighter::highlightBlock(const QString& text) {
    const std::optional<NoteMark::Match> match = NoteMark::match(text);
    if (match && !match->mark.isEmpty()) {
        QTextCharFormat mark;
        mark.setForeground(Vux::faded(ink_, 0.32));
        setFormat(0, int(match->mark.size()), mark);
    }
    if (match && match->kind == NoteItem::Kind::todo && match->done) {
        QTextCharFormat struck;
        struck.setFontStrikeOut(true);
        struck.setForeground(Vux::faded(ink_, 0.45));
        // Covers the mark too and replaces its fainter ink.
        setFormat(0, int(text.size()), struck);
    }
    if (const auto bracket = bracketOf(text)) {
        // Starting from the present format keeps the strike of a ticked line.
        QTextCharFormat hidden = format(bracket->first);
        hidden.setForeground(Qt::transparent);
        setFormat(bracket->first, std::min(bracket->second, int(text.size()) - bracket->first), hidden);
    }
    for (const NoteInline::Span& span : NoteInline::spans(text)) {
        // Goes character by character, since a span may cross differing formats, and each keeps
        // its own colour and strike.
        for (qsizetype at = span.inner.location; at < span.inner.end(); ++at) {
            QTextCharFormat bold = format(int(at));
            bold.setFontWeight(QFont::Bold);
            setFormat(int(at), 1, bold);
        }
        for (const NoteInline::Range& delimiter : span.delimiters) {
            QTextCharFormat dim = format(int(delimiter.location));
            dim.setForeground(Vux::faded(ink_, 0.32));
            setFormat(int(delimiter.location), int(delimiter.length), dim);
        }
    }
}

} // namespace quillane
