#pragma once

#include "settings/ClickAwakeTextField.h"

#include <functional>

namespace quillane {

// A click-awake field bound to a page's text: each keystroke reaches `edited` at once, and
// `commit` runs when editing ends. The page's text never replaces what is under the caret.
class SleepyField : public ClickAwakeTextField {
    Q_OBJECT
public:
    SleepyField(const QString& text, bool secure, const QString& prompt, QWidget* parent = nullptr);

    std::function<void(const QString&)> edited;
    std::function<void()> commit;

    // The page's text changed: shown unless the field is being edited.
    void setBoundText(const QString& text);
};

} // namespace quillane
