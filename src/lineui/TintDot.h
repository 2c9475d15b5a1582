#pragma once

#include "core/NoteTintChoice.h"

#include <QAbstractButton>

namespace quillane {

// One tint of the notes deck's pager: a small dot in the tint's paper colour, ringed in clay
// while the tint is watched.
class TintDot : public QAbstractButton {
    Q_OBJECT
public:
    TintDot(NoteTintChoice choice, bool on, QWidget* parent = nullptr);

    NoteTintChoice choice() const { return choice_; }
    bool isOn() const { return on_; }
    QSize sizeHint() const override { return {17, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NoteTintChoice choice_;
    bool on_;
};

} // namespace quillane
