#pragma once

#include "editor/EditorMark.h"

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <vector>

class QPainter;

namespace quillane {

class EditorCanvasView;

// Paints a canvas: the dotted ground, the shadowed picture, the marks, the selection, the
// crop frame with its label and grips, the outline and the loupe. It keeps pictures of the
// ground tile, of the picture scaled to the screen while it shows smaller than its pixels, and
// of the document's marks at the current scale (the selected mark and drafts drawn over them).
class CanvasPaint {
public:
    explicit CanvasPaint(EditorCanvasView& canvas);

    void paint(QPainter& painter);
    // The document's marks changed: their kept picture is drawn again.
    void marksChanged();
    // Light or dark changed: the ground is made again.
    void appearanceChanged();

private:
    void paintGround(QPainter& painter);
    void paintPicture(QPainter& painter, const QRectF& image);
    void paintMarks(QPainter& painter);
    void drawMarkList(QPainter& painter, const std::vector<MarkPtr>& marks, const MarkPtr& skip);
    bool refreshMarksLayer(const QRectF& image);
    void paintSelection(QPainter& painter);
    void paintCrop(QPainter& painter);
    void paintLoupe(QPainter& painter);

    EditorCanvasView& canvas_;
    QPixmap groundTile_;
    QImage pictureLayer_;
    qint64 pictureLayerKey_ = 0;
    QImage marksLayer_;
    double marksLayerScale_ = 0;
    bool marksDirty_ = true;
    MarkPtr layerSelection_;
};

} // namespace quillane
