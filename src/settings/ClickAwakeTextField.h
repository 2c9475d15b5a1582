#pragma once

#include <QLineEdit>

namespace quillane {

// A one-line field that takes no keyboard focus by itself (not when the window opens, not by
// Tab) until it is first clicked; from then on it takes focus like any field. The secure kind
// hides what is typed.
class ClickAwakeTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit ClickAwakeTextField(bool secure = false, QWidget* parent = nullptr);
    bool isAwake() const { return awake_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool awake_ = false;
};

} // namespace quillane
