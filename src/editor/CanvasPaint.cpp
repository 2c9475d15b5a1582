/*
 * Paints the canvas from back to front, keeping the costly parts as images between paints. paint()
 * lays the ground, stops there if no picture shows, and otherwise adds shadow, picture, marks,
 * selection, crop frame, outline and loupe in that order. The kept images are replaced when what
 * they depend on differs at the next paint, or after marksChanged() or appearanceChanged() has
 * flagged them. The document, selection, draft and geometry are read from the canvas each time.
 */
#include "editor/CanvasPaint.h"

#include "editor/CanvasTextEditing.h"
#include "editor/ColourLoupe.h"
#include "editor/ColourSampler.h"
#include "editor/EditorCanvasView.h"
#include "editor/EditorInk.h"
#include "editor/NumberedMark.h"
#include "editor/TextMark.h"
#include "platform/Appearance.h"
#include "core/VuxTokens.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quillane {

// Keeps a reference, so the canvas must outlive this object.
CanvasPaint::CanvasPaint(EditorCanvasView& canvas) : canvas_(canvas) {}

// Needed after edits to marks because the layer's other checks compare size, scale and selection,
// and cannot see a change inside a mark. The redraw waits for the next paint.
void CanvasPaint::marksChanged() {
    marksDirty_ = true;
}

// A null tile is the signal for paintGround() to build a new one.
void CanvasPaint::appearanceChanged() {
    groundTile_ = QPixmap();
}

void CanvasPaint::paint(QPainter& painter) {
    paintGround(painter);
    const QRectF image = canvas_.imageRect();
    // The picture and mark steps below use the document without checking it, so this return guards
    // them.
    if (!canvas_.document || image.width() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Concentric outlines lowered by 2 points: the outermost lies 4 above the picture, 6 to the
    // sides and 8 below. They come before the picture, which covers the upper part of the first
    // ring where it falls inside.
    for (int i = 1; i <= 6; ++i) {
        painter.setPen(QPen(Vux::black(0.035), 1));
        painter.drawRect(image.adjusted(-i, -i + 2, i, i + 2));
    }
    painter.restore();
    paintPicture(painter, image);
    paintMarks(painter);
    paintSelection(painter);
    paintCrop(painter);
    painter.setPen(QPen(Vux::black(0.1), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(image.adjusted(-0.5, -0.5, 0.5, 0.5));
    paintLoupe(painter);
}

void CanvasPaint::paintGround(QPainter& painter) {
    const bool dark = Appearance::isDark();
    painter.fillRect(canvas_.rect(), canvas_.palette().color(QPalette::Window));
    if (groundTile_.isNull()) {
        const double ratio = canvas_.devicePixelRatioF();
        // Sized in device pixels and tagged with the ratio, the tile still repeats every 12 points
        // but has a sharp dot on dense screens. At ratio 2 it is 24 pixels wide.
        groundTile_ = QPixmap(int(std::ceil(12 * ratio)), int(std::ceil(12 * ratio)));
        groundTile_.setDevicePixelRatio(ratio);
        groundTile_.fill(Qt::transparent);
        QPainter tile(&groundTile_);
        tile.setRenderHint(QPainter::Antialiasing);
        tile.setPen(Qt::NoPen);
        tile.setBrush(EditorInk::label(dark, 0.14));
        tile.drawEllipse(QRectF(5.1, 5.1, 1.8, 1.8));
    }
    painter.fillRect(canvas_.rect(), QBrush(groundTile_));
}

void CanvasPaint::paintPicture(QPainter& painter, const QRectF& image) {
    const double ratio = canvas_.devicePixelRatioF();
    // Device pixels, not points: a 4000 pixel wide picture shown 800 points wide at ratio 2 is
    // scaled to 1600 and kept.
    const QSize pixels = (image.size() * ratio).toSize();
    const QImage& source = canvas_.document->source();
    // Shown at its own pixels or larger, the picture is drawn as it is; smaller, once scaled.
    if (pixels.width() >= source.width() || pixels.isEmpty()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(image, source);
        painter.restore();
        return;
    }
    // The cache key changes when the image is replaced or modified, so key and size together tell
    // whether the scaled copy still matches.
    if (pictureLayerKey_ != source.cacheKey() || pictureLayer_.size() != pixels) {
        pictureLayer_ = source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        pictureLayer_.setDevicePixelRatio(ratio);
        pictureLayerKey_ = source.cacheKey();
    }
    painter.drawImage(image.topLeft(), pictureLayer_);
}

void CanvasPaint::drawMarkList(QPainter& painter, const std::vector<MarkPtr>& marks, const MarkPtr& skip) {
    for (const MarkPtr& mark : marks)
        if (mark && mark != skip)
            mark->draw(painter);
}

namespace {
// Room around the picture for marks that reach past its edge. The layer's size and its drawing
// position both use it and must agree.
constexpr double layerMargin = 64;
}

// Returns true when marksLayer_ is current and can be drawn, and false when the caller has to draw
// all the marks itself.
bool CanvasPaint::refreshMarksLayer(const QRectF& image) {
    const double ratio = canvas_.devicePixelRatioF();
    const QRectF area = image.adjusted(-layerMargin, -layerMargin, layerMargin, layerMargin);
    const QSize pixels = (area.size() * ratio).toSize();
    // Zoomed far in, a layer around the whole picture would dwarf the screen: drawn directly.
    if (double(pixels.width()) * pixels.height() > 4.0 * canvas_.width() * canvas_.height() * ratio * ratio)
        return false;
    // Panning is absent from the test because the layer is positioned relative to the picture; a
    // pan merely changes where it is drawn.
    if (!marksDirty_ && marksLayer_.size() == pixels && marksLayerScale_ == canvas_.scale() && layerSelection_ == canvas_.selected)
        return true;
    marksLayer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    marksLayer_.setDevicePixelRatio(ratio);
    marksLayer_.fill(Qt::transparent);
    QPainter layer(&marksLayer_);
    layer.translate(-area.topLeft());
    // Combined with the translation already set: a mark's point goes to the view first, then
    // shifts so the layer's corner is at the origin.
    layer.setTransform(canvas_.geometry().pictureToView(), true);
    // The canvas_.selected mark is left out: it moves and changes style without the layer being drawn
    // again, and is drawn over it.
    std::vector<MarkPtr> kept = canvas_.document->marks();
    std::erase(kept, canvas_.selected);
    drawMarkList(layer, kept, MarkPtr(canvas_.text().mark()));
    // Holding the shared pointer keeps the old mark alive, so a new mark cannot reuse its address
    // and pass for the same selection.
    layerSelection_ = canvas_.selected;
    marksLayerScale_ = canvas_.scale();
    marksDirty_ = false;
    return true;
}

void CanvasPaint::paintMarks(QPainter& painter) {
    if (canvas_.scale() <= 0)
        return;
    std::vector<MarkPtr> list = canvas_.document->marks();
    const bool withDraft = canvas_.draft && !canvas_.text().isOpen();
    if (withDraft)
        list.push_back(canvas_.draft);
    // Runs before the layer is refreshed, with the draft last in the list, so that whatever it
    // sets on the marks is in place when they are drawn.
    NumberedMark::renumber(list);
    const QRectF image = canvas_.imageRect();
    if (refreshMarksLayer(image)) {
        painter.drawImage(image.topLeft() - QPointF(layerMargin, layerMargin), marksLayer_);
        const auto& marks = canvas_.document->marks();
        // The selection may point to a mark no longer in the document, which must not be painted.
        const bool selectedShown = canvas_.selected && std::find(marks.begin(), marks.end(), canvas_.selected) != marks.end();
        // The layer already shows the rest, so the list shrinks to the selected mark and the
        // draft. Without a layer it stays complete.
        list.clear();
        if (selectedShown)
            list.push_back(canvas_.selected);
        if (withDraft)
            list.push_back(canvas_.draft);
    }
    painter.save();
    painter.setTransform(canvas_.geometry().pictureToView(), true);
    drawMarkList(painter, list, MarkPtr(canvas_.text().mark()));
    painter.restore();
}

void CanvasPaint::paintSelection(QPainter& painter) {
    if (!canvas_.selected || canvas_.draft)
        return;
    const QRectF bounds = canvas_.selected->bounds();
    if (bounds.isEmpty())
        return;
    const QRectF view = canvas_.geometry().viewRect(bounds).adjusted(-3, -3, 3, 3);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // A wide pale line beneath the thin dashes keeps the frame visible on dark and light pictures
    // alike.
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.65f), 3));
    painter.drawRect(view);
    QPen dashed(canvas_.palette().color(QPalette::Highlight), 1);
    dashed.setDashPattern({4, 3});
    painter.setPen(dashed);
    painter.drawRect(view);
    painter.restore();
}

void CanvasPaint::paintCrop(QPainter& painter) {
    if ((canvas_.tool != EditorTool::crop && canvas_.tool != EditorTool::select) || !canvas_.cropRect || canvas_.cropRect->width() < 1 ||
        canvas_.cropRect->height() < 1)
        return;
    const QRectF v = canvas_.geometry().viewRect(*canvas_.cropRect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shade;
    shade.addRect(canvas_.imageRect().adjusted(-1, -1, 1, 1));
    shade.addRect(v);
    // Points inside both rectangles count twice and stay unfilled, which leaves the crop area
    // clear.
    shade.setFillRule(Qt::OddEvenFill);
    painter.fillPath(shade, Vux::black(0.45));
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(v);

    QFont font = canvas_.font();
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    // Fractions are cut off, so 120.9 reads 120; sizes below 1 have already returned, so neither
    // number is 0.
    const QString label = QStringLiteral("%1 \u00D7 %2").arg(int(canvas_.cropRect->width())).arg(int(canvas_.cropRect->height()));
    const QFontMetricsF metrics(font);
    const QSizeF text(metrics.horizontalAdvance(label), metrics.height());
    // Inside the frame's top-left corner unless the frame is lower than the label.
    const double x = v.left() + 6;
    // With a label 14 high, a 40 high frame puts it at top + 6, while a 10 high frame puts it at
    // top - 10, sticking out above.
    const double y = std::min(v.bottom() - 6 - text.height(), v.top() + 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Vux::black(0.55));
    painter.drawRoundedRect(QRectF(x - 4, y - 2, text.width() + 8, text.height() + 4), 3, 3);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(QPointF(x, y), text), Qt::AlignLeft | Qt::AlignVCenter, label);

    if (canvas_.tool == EditorTool::select) {
        for (const QRectF& grip : CropFrame::grips(v)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Vux::black(0.45));
            painter.drawRoundedRect(grip.adjusted(-1.5, -1.5, 1.5, 1.5), 3, 3);
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(grip, 2, 2);
        }
    }
    painter.restore();
}

void CanvasPaint::paintLoupe(QPainter& painter) {
    if (canvas_.tool != EditorTool::eyedropper || !canvas_.colourHover() || !canvas_.document || !canvas_.imageRect().contains(*canvas_.colourHover()))
        return;
    // The hover position is in view points and is converted to picture pixels for sampling, while
    // the loupe itself is placed in view points.
    const auto neighbourhood = ColourSampler::neighbourhood(canvas_.document->source(), canvas_.imagePoint(*canvas_.colourHover()), 5);
    if (neighbourhood)
        ColourLoupe::draw(painter, *neighbourhood, ColourLoupe::centre(*canvas_.colourHover(), canvas_.rect()));
}

} // namespace quillane
