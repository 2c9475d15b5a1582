#include "settings/LimitField.h"

namespace quillane {

LimitField::LimitField(const QString& text, QWidget* parent) : ClickAwakeTextField(false, parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(text);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& now) {
        if (edited)
            edited(now);
    });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (submitted)
            submitted();
    });
}

void LimitField::setBoundText(const QString& text) {
    if (this->text() != text)
        setText(text);
}

} // namespace quillane
