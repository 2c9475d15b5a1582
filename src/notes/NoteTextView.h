#pragma once

#include "core/NoteTint.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <optional>

namespace quillane {

class NoteDraft;
class NoteHighlighter;

// The note's text, edited in place with its markup shown (NoteHighlighter) and tick boxes drawn
// over their brackets. Every committed change goes to the draft's text at once; a draft text
// changed elsewhere replaces the view's, unless an input method is composing. A click on a box
// ticks it; Return at the end of a list item continues the list. Each such edit is one undoable
// step, counted in UTF-16 positions.
class NoteTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NoteTextView(NoteDraft* draft, QWidget* parent = nullptr);

    // The document's text exactly ("\n" between lines; a no-break space stays one).
    QString text() const;
    // The box drawn over a tick-box line's bracket, in viewport coordinates; none when the line
    // has none.
    std::optional<QRectF> boxOf(const QTextBlock& block) const;
    // Whether an input method is composing (its preedit text is not yet the note's).
    bool isComposing() const;

    // Return at the end of a list item: the next item's mark, or (an empty item) the list's
    // end. False when Return should break the line as usual.
    bool continueList();
    // Turns the tick box of the line over; false when it has none.
    bool flip(const QTextBlock& block);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void takeDraftText();
    void takeDraftTint();
    void paintBox(QPainter& painter, const QRectF& box, bool done) const;
    // The line whose tick box lies under the point, with a little reach around it.
    std::optional<QTextBlock> boxUnder(QPointF point) const;

    QPointer<NoteDraft> draft_;
    NoteHighlighter* highlighter_;
};

} // namespace quillane
