/*
 * Passes typing and the end of editing on to two replaceable callbacks, and takes outside text
 * only while unfocused.
 */
#include "settings/SleepyField.h"

#include "core/CallIfSet.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace quillane {

SleepyField::SleepyField(const QString& text, bool secure, const QString& prompt, QWidget* parent)
    : ClickAwakeTextField(secure, parent) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Measured before setFont() replaces the inherited font: 10 points become 9.
    font.setPointSizeF(QFontInfo(this->font()).pointSizeF() * 0.9);
    setFont(font);
    setText(text);
    if (!prompt.isEmpty())
        setPlaceholderText(prompt);
    // textEdited reports typing but not setText(), so text set by setBoundText() is not echoed
    // back to the page.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& now) {
        callIfSet(edited, now);
    });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        callIfSet(commit);
    });
}

void SleepyField::setBoundText(const QString& text) {
    if (!hasFocus() && this->text() != text)
        setText(text);
}

} // namespace quillane
