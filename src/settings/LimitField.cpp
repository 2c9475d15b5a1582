/*
 * Passes a line edit's typing and Return to optional callbacks, and accepts the page's text back.
 */
#include "settings/LimitField.h"

#include "core/CallIfSet.h"

namespace quillane {

LimitField::LimitField(const QString& text, QWidget* parent) : ClickAwakeTextField(false, parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(text);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& now) {
        callIfSet(edited, now);
    });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        callIfSet(submitted);
    });
}

void LimitField::setBoundText(const QString& text) {
    // Skipping equal text keeps the cursor in place, as setText() moves it.
    if (this->text() != text)
        setText(text);
}

} // namespace quillane
