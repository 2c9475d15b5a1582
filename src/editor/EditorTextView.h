#pragma once

#include <QPlainTextEdit>
#include <functional>

namespace quillane {

// The text view laid over a text mark while it is typed: plain text, no margin, no wrapping,
// no background, so it shows the text where and as the mark will. Text from the desktop's
// input method arrives through Qt's own input-method events.
class EditorTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit EditorTextView(QWidget* parent = nullptr);

    // Called on Esc; without it Esc does nothing.
    std::function<void()> onEscape;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quillane
