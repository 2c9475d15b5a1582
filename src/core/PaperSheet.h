#pragma once

#include "core/NoteTint.h"

#include <QColor>
#include <QRectF>
#include <optional>

class QPainter;

namespace quillane {

// The sheet behind a note: its whole frame filled with the note's paper.
class PaperSheet {
public:
    explicit PaperSheet(std::optional<NoteTint> tint) : tint_(tint) {}

    std::optional<NoteTint> tint() const { return tint_; }
    QColor colour(bool dark) const;
    void paint(QPainter& painter, const QRectF& frame, bool dark) const;

private:
    std::optional<NoteTint> tint_;
};

} // namespace quillane
