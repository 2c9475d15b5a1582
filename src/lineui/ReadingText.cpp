#include "lineui/ReadingText.h"

#include "lineui/LinePalette.h"
#include "lineui/ZoomWindow.h"
#include "platform/Appearance.h"

#include <QFontDatabase>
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
    ZoomWindow::setMovesWindow(viewport(), false);
}

void ReadingText::show(const QString& text, bool isCode) {
    isCode_ = isCode;
    QFont face = isCode ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : font();
    face.setPointSizeF(isCode ? 13 : 14);
    face.setWeight(QFont::Normal);
    setFont(face);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, LinePalette::primary(Appearance::isDark()));
    setPalette(palette);
    if (toPlainText() != text)
        setPlainText(text);
}

} // namespace quillane
