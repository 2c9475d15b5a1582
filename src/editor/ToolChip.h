#pragma once

#include <QAbstractButton>
#include <optional>

namespace quillane {

// A 30 × 26 pt tool button: a symbol tinted clay when picked, the label colour otherwise
// (fainter when disabled), a faint fill when picked or held, and an optional shortcut letter
// in its bottom-right corner.
class ToolChip : public QAbstractButton {
    Q_OBJECT
public:
    ToolChip(const QString& symbol, const QString& tip, QWidget* parent = nullptr);

    void setPicked(bool picked);
    bool isPicked() const { return picked_; }
    void setSymbol(const QString& symbol);
    // The tooltip, also what assistive technology reads out.
    void setTip(const QString& tip);
    QString symbol() const { return symbol_; }
    // The owner redraws the chip after setting it.
    std::optional<QString> hint;

    QSize sizeHint() const override { return {30, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    bool picked_ = false;
};

} // namespace quillane
