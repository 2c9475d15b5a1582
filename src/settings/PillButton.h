#pragma once

#include <QPushButton>

namespace quillane {

// The settings window's capsule button (VuxPillButtonStyle): its text in the pill, hover and
// press looks, greyed when disabled.
class PillButton : public QPushButton {
    Q_OBJECT
public:
    explicit PillButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hovering_ = false;
};

} // namespace quillane
