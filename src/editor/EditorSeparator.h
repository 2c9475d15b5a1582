#pragma once

#include <QWidget>

namespace quillane {

// A thin upright divider between groups of controls: 1 × 18 pt.
class EditorSeparator : public QWidget {
    Q_OBJECT
public:
    explicit EditorSeparator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quillane
