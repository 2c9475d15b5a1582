/*
 * Creates a line edit with no focus policy, which its first mouse press raises to strong focus.
 */
#include "settings/ClickAwakeTextField.h"

#include <QMouseEvent>

namespace quillane {

ClickAwakeTextField::ClickAwakeTextField(bool secure, QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::NoFocus);
    if (secure)
        setEchoMode(QLineEdit::Password);
}

void ClickAwakeTextField::mousePressEvent(QMouseEvent* event) {
    if (!awake_) {
        awake_ = true;
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::MouseFocusReason);
    }
    // The waking press still places the cursor.
    QLineEdit::mousePressEvent(event);
}

} // namespace quillane
