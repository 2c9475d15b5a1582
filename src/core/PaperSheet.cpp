/*
 * Resolves a note's optional tint to a paper colour and fills the frame with it.
 */
#include "core/PaperSheet.h"

#include <QPainter>

namespace quillane {

QColor PaperSheet::colour(bool dark) const {
    return background(tint_, dark);
}

void PaperSheet::paint(QPainter& painter, const QRectF& frame, bool dark) const {
    painter.fillRect(frame, colour(dark));
}

} // namespace quillane
