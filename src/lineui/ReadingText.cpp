/*
 * Shows a text in altered form and keeps the unaltered one beside it: show() stores the original
 * and displays OutsideText's version, and a copy or drag turns the selected places back into a
 * range of the original. That mapping counts characters, so the two may differ in length only by
 * their "\r\n" pairs.
 */
#include "lineui/ReadingText.h"

#include "core/VuxTokens.h"

#include "uikit/LinePalette.h"
#include "lineui/ZoomWindow.h"
#include "platform/Appearance.h"
#include "platform/OutsideText.h"

#include <QFontDatabase>
#include <QMimeData>
#include <QTextCursor>
#include <QScrollBar>

namespace quillane {

ReadingText::ReadingText() {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setViewportMargins(16, 38, 16, 16);
    document()->setDocumentMargin(0);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ZoomWindow::setMovesWindow(this, true);
    // The viewport covers the text alone, so a drag there selects, while the margins around it
    // belong to the outer widget.
    ZoomWindow::setMovesWindow(viewport(), false);
}

void ReadingText::show(const QString& text, bool isCode) {
    isCode_ = isCode;
    QFont face = isCode ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : font();
    Vux::setPoints(face, isCode ? 13 : 14);
    face.setWeight(QFont::Normal);
    setFont(face);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, LinePalette::primary(Appearance::isDark()));
    setPalette(palette);
    // The face and colour are set before this return, so the same text still follows a change of
    // appearance or of isCode. Not setting it again keeps the scroll position and the selection.
    if (text == original_ && !document()->isEmpty())
        return;
    original_ = text;
    setPlainText(OutsideText::shown(text));
}

QString ReadingText::original(int start, int end) const {
    // The document holds one place for each character of the shown text, which has one for
    // each of the card's, except that a "\r\n" became one block break.
    qsizetype from = -1;
    qsizetype at = 0;
    int place = 0;
    for (; at < original_.size() && place < end; ++place) {
        if (place == start)
            from = at;
        // With "a\r\nb", places 2 to 3 are the "b": place 0 moves `at` to 1, place 1 is the pair
        // and moves it to 3, and place 2 sets `from` to 3.
        const bool pair = original_[at] == u'\r' && at + 1 < original_.size() && original_[at + 1] == u'\n';
        at += pair ? 2 : 1;
    }
    // The start was not reached before the loop ended, as with an empty selection: the result is
    // an empty string.
    if (from < 0)
        from = at;
    return original_.mid(from, at - from);
}

QMimeData* ReadingText::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    data->setText(original(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

} // namespace quillane
