#pragma once

#include "core/NoteTint.h"

#include <QColor>
#include <QSyntaxHighlighter>
#include <optional>

namespace quillane {

// Shows a note's light markup in place, one line at a time: list marks dimmed, tick-box
// brackets hidden (the text view draws boxes over them), ticked lines struck, bold runs bold
// with their asterisks dimmed. Styling lives in the layout's formats only: it never reaches
// the text, the undo history or the draft.
class NoteHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit NoteHighlighter(QTextDocument* document);

    void setInk(const QColor& ink);
    const QColor& ink() const { return ink_; }

    // The ink of a note's text: the palette's text colour untinted, a dark ink on tinted paper.
    static QColor inkFor(std::optional<NoteTint> tint, const QColor& paletteText);
    // The bracket "[ ]" of a tick-box line: its start and length; none for other lines.
    static std::optional<std::pair<int, int>> bracketOf(const QString& line);

protected:
    void highlightBlock(const QString& text) override;

private:
    QColor ink_;
};

} // namespace quillane
