/*
 * Strips a plain text edit of its frame, scroll bars, wrapping, margin and background, and hands
 * Esc to a callback while other keys go on to normal text editing.
 */
#include "editor/EditorTextView.h"

#include "core/CallIfSet.h"

#include <QKeyEvent>

namespace quillane {

EditorTextView::EditorTextView(QWidget* parent) : QPlainTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    setContentsMargins(0, 0, 0, 0);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; }"));
}

void EditorTextView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        callIfSet(onEscape);
        // Accepted even when no callback is set, so Esc ends here and does not travel on to the
        // parent widget.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace quillane
