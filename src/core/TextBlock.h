#pragma once

#include <QRectF>
#include <QString>

namespace quillane {

// One recognised paragraph of a picture.
struct TextBlock {
    QString text;
    // The union of its lines' boxes: 0 … 1 over the picture, origin at its bottom-left corner,
    // y upwards (QRectF's y is the bottom edge here, y + height the top one).
    QRectF box;
    int lineCount = 1;

    bool operator==(const TextBlock&) const = default;
};

} // namespace quillane
