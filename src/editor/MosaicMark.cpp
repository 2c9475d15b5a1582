#include "editor/MosaicMark.h"

#include "editor/PictureSpace.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace quillane {

MosaicMark::MosaicMark(std::vector<QPointF> points, const ToolStyle& style, QImage layer, QSizeF pixelSize)
    : PointsMark(std::move(points), style), layer(std::move(layer)), pixelSize(pixelSize) {}

QPainterPath MosaicMark::brush() const {
    QPainterPath area;
    if (points.size() == 1) {
        area.addEllipse(dot(points.front()));
        return area;
    }
    QPainterPathStroker stroker;
    stroker.setWidth(style.width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    area = stroker.createStroke(*smoothedPath());
    area.setFillRule(Qt::WindingFill);
    return area;
}

void MosaicMark::draw(QPainter& painter) const {
    if (points.empty() || layer.isNull())
        return;
    painter.save();
    // Whole pixels in or out, and the blocks copied over what was there: no pixel under the
    // brush keeps a trace of what it covered.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setOpacity(1);
    painter.setClipPath(brush(), Qt::IntersectClip);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    PictureSpace::drawPicture(painter, layer, pixelSize);
    painter.restore();
}

MarkPtr MosaicMark::clone() const {
    return std::make_shared<MosaicMark>(points, style, layer, pixelSize);
}

} // namespace quillane
