#pragma once

#include "settings/ClickAwakeTextField.h"

#include <functional>

namespace quillane {

// A right-aligned click-awake field for a number: each keystroke reaches `edited`, Return
// runs `submitted`, and the page's text replaces the field's even while it is edited (which
// is how Return brings back the stored value).
class LimitField : public ClickAwakeTextField {
    Q_OBJECT
public:
    explicit LimitField(const QString& text, QWidget* parent = nullptr);

    std::function<void(const QString&)> edited;
    std::function<void()> submitted;

    void setBoundText(const QString& text);
};

} // namespace quillane
