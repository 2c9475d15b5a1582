#pragma once

#include "editor/PointsMark.h"

#include <QImage>
#include <QSizeF>

namespace quillane {

// A brush stroke that shows the picture in large blocks: a down-scaled copy of the whole
// picture stretched back over it, seen only inside the brush. The blocks replace what lies
// under the brush completely, whatever opacity the style holds.
class MosaicMark final : public PointsMark {
public:
    MosaicMark(std::vector<QPointF> points, const ToolStyle& style, QImage layer, QSizeF pixelSize);

    // Shared with every mosaic of the same block size; never changed.
    QImage layer;
    // The picture's size, over which the layer is stretched.
    QSizeF pixelSize;

    void draw(QPainter& painter) const override;
    MarkPtr clone() const override;
    // The area the blocks show through.
    QPainterPath brush() const;
};

} // namespace quillane
