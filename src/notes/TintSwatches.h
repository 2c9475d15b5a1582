#pragma once

#include "core/NoteTint.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace quillane {

// One row of round swatches: "System colour" (no tint), then the seven paper tints. A click
// sets the tint at once; the chosen swatch wears the clay rim.
class TintSwatches : public QWidget {
    Q_OBJECT
public:
    TintSwatches(std::function<std::optional<NoteTint>()> selection, std::function<void(std::optional<NoteTint>)> choose,
                 QWidget* parent = nullptr);

    // The swatches in order (none first) and where each circle sits.
    static QList<std::optional<NoteTint>> choices();
    QRectF circleOf(qsizetype index) const;
    QString nameOf(qsizetype index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::optional<qsizetype> swatchAt(QPointF point) const;

    std::function<std::optional<NoteTint>()> selection_;
    std::function<void(std::optional<NoteTint>)> choose_;
};

} // namespace quillane
