#include "editor/EditorCanvasView.h"

#include "core/QuillaneLog.h"
#include "editor/CanvasTextEditing.h"
#include "editor/ColourLoupe.h"
#include "editor/ColourSampler.h"
#include "editor/ColourTagMark.h"
#include "editor/EditorInk.h"
#include "editor/ArrowMark.h"
#include "editor/MosaicMark.h"
#include "editor/NumberedMark.h"
#include "editor/PictureSpace.h"
#include "editor/ShapeMark.h"
#include "editor/StrokeMark.h"
#include "editor/TextMark.h"
#include "platform/Appearance.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace quillane {

namespace {

constexpr double hitSlackPoints = 6;
constexpr double smallestMark = 3;
constexpr double strokeStepPoints = 0.5;

// The shortest text that reads back as the same double, with ".0" on whole numbers.
QString roundTrip(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

QColor black(double alpha) {
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

} // namespace

EditorCanvasView::EditorCanvasView(QWidget* parent)
    : QWidget(parent), text_(std::make_unique<CanvasTextEditing>(*this)) {
    style.color = QColor(0xE6, 0x3B, 0x31);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    updateCursor();
}

EditorCanvasView::~EditorCanvasView() = default;

CanvasGeometry EditorCanvasView::geometry() const {
    CanvasGeometry g;
    g.bounds = size();
    if (document)
        g.picture = document->source().size();
    g.zoom = zoom_;
    g.pan = pan_;
    return g;
}

// --- Zoom and pan ---

void EditorCanvasView::setZoom(std::optional<double> zoom) {
    if (zoom) {
        zoom_ = CanvasGeometry::boundedZoom(*zoom);
    } else {
        zoom_.reset();
        pan_ = {};
    }
    clampPan();
    text_->reposition();
    update();
    if (onZoom)
        onZoom(scale());
}

void EditorCanvasView::stepZoom(double direction, int step) {
    setZoom(geometry().steppedZoom(direction, step));
}

void EditorCanvasView::clampPan() {
    pan_ = document ? geometry().clampedPan() : QPointF();
}

void EditorCanvasView::afterGeometryChange() {
    clampPan();
    text_->reposition();
    if (onZoom)
        onZoom(scale());
}

void EditorCanvasView::resizeEvent(QResizeEvent*) {
    afterGeometryChange();
}

void EditorCanvasView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        groundTile_ = QPixmap();
        update();
    }
    QWidget::changeEvent(event);
}

// --- Crop frame ---

void EditorCanvasView::clearCrop() {
    cropGrab_.reset();
    cropRect.reset();
    update();
    if (onCrop)
        onCrop(std::nullopt);
}

void EditorCanvasView::reshapeCrop(std::optional<double> ratio) {
    if (!cropRect || !ratio || !document || cropRect->width() == 0)
        return;
    cropRect = CropFrame::reshaped(*cropRect, *ratio, document->source().size());
    update();
    if (onCrop)
        onCrop(cropRect);
}

bool EditorCanvasView::beginCropGrab(QPointF point, QPointF view) {
    if (tool != EditorTool::select || !cropRect)
        return false;
    const QRectF frame = geometry().viewRect(*cropRect);
    const QList<QRectF> grips = CropFrame::grips(frame);
    for (int i = 0; i < grips.size(); ++i) {
        if (grips[i].adjusted(-3, -3, 3, 3).contains(view)) {
            cropGrab_ = CropFrame::Grab{i, *cropRect, point};
            return true;
        }
    }
    if (frame.contains(view)) {
        cropGrab_ = CropFrame::Grab{std::nullopt, *cropRect, point};
        return true;
    }
    return false;
}

// --- Tools and selection ---

void EditorCanvasView::setTool(EditorTool newTool) {
    tool = newTool;
    if (tool != EditorTool::eyedropper)
        setColourHover(std::nullopt);
    setMouseTracking(tool == EditorTool::eyedropper);
    updateCursor();
    update();
}

void EditorCanvasView::updateCursor() {
    switch (tool) {
    case EditorTool::text: setCursor(Qt::IBeamCursor); break;
    case EditorTool::hand: setCursor(panning_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor); break;
    case EditorTool::select: setCursor(Qt::ArrowCursor); break;
    default: setCursor(Qt::CrossCursor); break;
    }
}

MarkPtr EditorCanvasView::markAt(QPointF picturePoint) const {
    if (!document)
        return nullptr;
    const double slack = hitSlackPoints / std::max(0.0001, scale());
    const auto& marks = document->marks();
    for (auto it = marks.rbegin(); it != marks.rend(); ++it)
        if ((*it)->hitTest(picturePoint, slack))
            return *it;
    return nullptr;
}

bool EditorCanvasView::isWorthKeeping(const MarkPtr& mark) {
    if (auto* shape = dynamic_cast<ShapeMark*>(mark.get()))
        return shape->rect.width() >= smallestMark && shape->rect.height() >= smallestMark;
    if (auto* arrow = dynamic_cast<ArrowMark*>(mark.get()))
        return std::hypot(arrow->end.x() - arrow->start.x(), arrow->end.y() - arrow->start.y()) >= smallestMark;
    if (auto* points = dynamic_cast<PointsMark*>(mark.get()))
        return !points->points.empty();
    return dynamic_cast<NumberedMark*>(mark.get()) || dynamic_cast<ColourTagMark*>(mark.get());
}

void EditorCanvasView::setSelected(const MarkPtr& mark) {
    if (mark == selected)
        return;
    selected = mark;
    update();
    if (onSelect)
        onSelect(selected);
}

void EditorCanvasView::pick(QPointF point) {
    setSelected(markAt(point));
    update();
}

// --- Text editing ---

void EditorCanvasView::beginTextEditing(const std::shared_ptr<TextMark>& mark) {
    text_->begin(mark);
}

void EditorCanvasView::endTextEditing() {
    text_->end();
}

bool EditorCanvasView::editingTextIsCommitted() const {
    return text_->isCommitted();
}

std::shared_ptr<TextMark> EditorCanvasView::editingMark() const {
    return text_->mark();
}

void EditorCanvasView::restyleEditor() {
    text_->restyle();
}

// --- Press, drag, release ---

void EditorCanvasView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        press(event->position(), 1);
}

void EditorCanvasView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        press(event->position(), 2);
}

void EditorCanvasView::press(QPointF view, int clickCount) {
    if (text_->isOpen()) {
        endTextEditing();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (tool == EditorTool::hand) {
        dragStart_.reset();
        panning_ = true;
        panAnchor_ = view;
        updateCursor();
        return;
    }
    const QPointF point = imagePoint(view);
    dragStart_ = point;
    draft.reset();
    dragged_ = false;
    if (!document)
        return;
    switch (tool) {
    case EditorTool::select:
        pressWithSelect(point, view, clickCount);
        return;
    case EditorTool::crop:
        if (clickCount == 2 && cropRect && onCommand)
            onCommand(Command::crop);
        return;
    case EditorTool::eyedropper:
        if (const MarkPtr hit = markAt(point); hit && dynamic_cast<ColourTagMark*>(hit.get())) {
            setSelected(hit);
            update();
            return;
        }
        break;
    default:
        break;
    }
    setSelected(nullptr);
    startDraft(point);
    update();
}

bool EditorCanvasView::pressWithSelect(QPointF point, QPointF view, int clickCount) {
    if (clickCount == 2 && cropRect && geometry().viewRect(*cropRect).contains(view)) {
        if (onCommand)
            onCommand(Command::crop);
        return true;
    }
    if (beginCropGrab(point, view))
        return true;
    if (clickCount == 2) {
        if (auto text = std::dynamic_pointer_cast<TextMark>(markAt(point))) {
            beginTextEditing(text);
            return true;
        }
    }
    pick(point);
    return true;
}

void EditorCanvasView::startDraft(QPointF p) {
    const QSizeF size = document->source().size();
    switch (tool) {
    case EditorTool::rectangle:
    case EditorTool::ellipse:
        draft = std::make_shared<ShapeMark>(tool == EditorTool::ellipse ? ShapeMark::Shape::ellipse
                                                                        : ShapeMark::Shape::rectangle,
                                            QRectF(p, QSizeF(0, 0)), style);
        break;
    case EditorTool::arrow: draft = std::make_shared<ArrowMark>(p, p, style); break;
    case EditorTool::pen:
    case EditorTool::highlight:
        draft = std::make_shared<StrokeMark>(std::vector<QPointF>{p}, style, tool == EditorTool::highlight);
        break;
    case EditorTool::mosaic:
        if (const std::optional<QImage> layer = document->pixelated(style.blockSize))
            draft = std::make_shared<MosaicMark>(std::vector<QPointF>{p}, style, *layer, size);
        break;
    case EditorTool::number: draft = std::make_shared<NumberedMark>(p, style); break;
    case EditorTool::text: {
        auto mark = std::make_shared<TextMark>(QString(), p, style);
        draft = mark;
        beginTextEditing(mark);
        break;
    }
    case EditorTool::eyedropper:
        if (const auto sample = ColourSampler::neighbourhood(document->source(), p, 0))
            draft = std::make_shared<ColourTagMark>(p, sample->centreColour, size, style);
        break;
    default:
        break;
    }
}

void EditorCanvasView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        setColourHover(tool == EditorTool::eyedropper ? std::optional(event->position()) : std::nullopt);
        return;
    }
    if (tool == EditorTool::eyedropper)
        setColourHover(event->position());
    drag(event->position());
}

void EditorCanvasView::drag(QPointF view) {
    if (text_->isOpen())
        return;
    if (panning_) {
        if (onDragActive)
            onDragActive(true);
        pan_ += view - panAnchor_;
        panAnchor_ = view;
        clampPan();
        text_->reposition();
        update();
        return;
    }
    if (!dragStart_ || !document)
        return;
    if (onDragActive)
        onDragActive(true);
    const QPointF q = imagePoint(view);
    const QSizeF picture = document->source().size();
    if (cropGrab_) {
        cropRect = CropFrame::afterGrab(*cropGrab_, q, cropRatio, picture);
        dragged_ = true;
        update();
        if (onCrop)
            onCrop(cropRect);
        return;
    }
    if (tool == EditorTool::select) {
        const QPointF d = q - *dragStart_;
        if (!selected || d.isNull())
            return;
        if (!dragged_) {
            document->beginEdit();
            dragged_ = true;
            setCursor(Qt::ClosedHandCursor);
        }
        selected->translated(d);
        if (auto* tag = dynamic_cast<ColourTagMark*>(selected.get()))
            tag->resample(document->source());
        dragStart_ = q;
        update();
        return;
    }
    if (tool == EditorTool::crop) {
        cropRect = CropFrame::box(*dragStart_, q, cropRatio, picture);
        dragged_ = true;
        update();
        return;
    }
    if (auto* shape = dynamic_cast<ShapeMark*>(draft.get()))
        shape->rect = QRectF(*dragStart_, q).normalized();
    else if (auto* arrow = dynamic_cast<ArrowMark*>(draft.get()))
        arrow->end = q;
    else if (auto* points = dynamic_cast<PointsMark*>(draft.get())) {
        const QPointF last = points->points.empty() ? q : points->points.back();
        if (points->points.empty() || std::hypot(q.x() - last.x(), q.y() - last.y()) * scale() >= strokeStepPoints)
            points->points.push_back(q);
    }
    update();
}

void EditorCanvasView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        release();
}

void EditorCanvasView::release() {
    dragStart_.reset();
    if (panning_) {
        panning_ = false;
        updateCursor();
        if (onDragActive)
            onDragActive(false);
        return;
    }
    if (cropGrab_) {
        cropGrab_.reset();
        dragged_ = false;
        if (onDragActive)
            onDragActive(false);
        update();
        return;
    }
    if (onDragActive)
        onDragActive(false);
    if (tool == EditorTool::select) {
        const bool moved = dragged_;
        dragged_ = false;
        updateCursor();
        update();
        if (moved && onChange)
            onChange();
        return;
    }
    if (tool == EditorTool::crop) {
        if (!dragged_)
            return;
        dragged_ = false;
        if (cropRect && cropRect->width() >= CropFrame::smallest && cropRect->height() >= CropFrame::smallest) {
            if (onCrop)
                onCrop(cropRect);
        } else {
            clearCrop();
        }
        return;
    }
    if (document && draft && isWorthKeeping(draft)) {
        document->add(draft);
        marksDirty_ = true;
        if (onChange)
            onChange();
    }
    draft.reset();
    update();
}

// --- Pointer tracking ---

void EditorCanvasView::setColourHover(std::optional<QPointF> hover) {
    if (hover == colourHover_)
        return;
    const QRectF bounds = rect();
    if (colourHover_)
        update(ColourLoupe::area(ColourLoupe::centre(*colourHover_, bounds)).toAlignedRect().adjusted(-1, -1, 1, 1));
    colourHover_ = hover;
    if (colourHover_)
        update(ColourLoupe::area(ColourLoupe::centre(*colourHover_, bounds)).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void EditorCanvasView::leaveEvent(QEvent*) {
    setColourHover(std::nullopt);
}

// --- Wheel and pinch ---

void EditorCanvasView::wheelEvent(QWheelEvent* event) {
    if (!document) {
        event->ignore();
        return;
    }
    const bool precise = !event->pixelDelta().isNull();
    const QPointF delta = precise ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 120.0;
    // Scrolling up (away from the user) is a negative delta, as the pan's numbers count down.
    // (Adding 0 turns a negated zero into zero.)
    const double dy = -delta.y() + 0.0;
    const double dx = -delta.x() + 0.0;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (lastWheelLog_.msecsTo(now) > 350 && wheelBurstCount_ > 0) {
        QuillaneLog::write(QStringLiteral("Editor wheel burst: %1 event(s), travel=%2")
                               .arg(wheelBurstCount_)
                               .arg(roundTrip(wheelBurstTravel_)));
        wheelBurstCount_ = 0;
        wheelBurstTravel_ = 0;
    }
    const bool notchedWheel = !precise && event->phase() == Qt::NoScrollPhase;
    if (notchedWheel) {
        lastWheelLog_ = now;
        ++wheelBurstCount_;
        wheelBurstTravel_ += dy;
        zoomWheel(dy, dx, precise);
    } else {
        panWheel(dy, dx, precise, event->modifiers() & Qt::ShiftModifier, int(event->phase()));
    }
    event->accept();
}

void EditorCanvasView::zoomWheel(double dy, double dx, bool precise) {
    QuillaneLog::write(QStringLiteral("Editor wheel: dy=%1 dx=%2 precise=%3 \u2192 zoom")
                           .arg(roundTrip(dy), roundTrip(dx), precise ? QStringLiteral("true") : QStringLiteral("false")));
    if (dy == 0)
        return;
    if (precise)
        setZoom(scale() * std::exp(-0.0015 * dy));
    else
        stepZoom(dy > 0 ? -1 : 1, 5);
}

void EditorCanvasView::panWheel(double dy, double dx, bool precise, bool shift, int phase) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (lastPanLog_.msecsTo(now) >= 500) {
        lastPanLog_ = now;
        QuillaneLog::write(QStringLiteral("Editor pan: dy=%1 dx=%2 precise=%3 phase=%4 momentum=0")
                               .arg(roundTrip(dy), roundTrip(dx), precise ? QStringLiteral("true") : QStringLiteral("false"))
                               .arg(phase));
    }
    const double factor = precise ? 1 : 10;
    double horizontal = dx * factor;
    double vertical = dy * factor;
    if (shift && horizontal == 0) {
        horizontal = vertical;
        vertical = 0;
    }
    const QPointF before = pan_;
    // The picture follows the fingers: a scroll that counts up moves it down the screen.
    pan_ += QPointF(-horizontal, -vertical);
    clampPan();
    if (pan_ != before) {
        text_->reposition();
        update();
    }
}

bool EditorCanvasView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture && document) {
            setZoom(scale() * (1 + gesture->value()));
            return true;
        }
    }
    return QWidget::event(event);
}

// --- Keys ---

void EditorCanvasView::keyPressEvent(QKeyEvent* event) {
    if ((event->modifiers() & Qt::ControlModifier) && handleCommandKey(event))
        return;
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cropRect) {
        if (onCommand)
            onCommand(Command::crop);
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(event->modifiers() & Qt::ControlModifier)) {
        if (onCommand)
            onCommand(Command::save);
        return;
    }
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && selected && document) {
        document->remove(selected);
        marksDirty_ = true;
        setSelected(nullptr);
        update();
        if (onChange)
            onChange();
        return;
    }
    if (key == Qt::Key_Escape && cropRect) {
        clearCrop();
        return;
    }
    if (key == Qt::Key_Escape && selected) {
        setSelected(nullptr);
        return;
    }
    if (const std::optional<EditorTool> chosen = EditorTools::forKey(QKeySequence(key).toString().toLower());
        chosen && !(event->modifiers() & Qt::ControlModifier)) {
        if (onTool)
            onTool(*chosen);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool EditorCanvasView::handleCommandKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Z:
        if (onCommand)
            onCommand(event->modifiers() & Qt::ShiftModifier ? Command::redo : Command::undo);
        return true;
    case Qt::Key_C:
        if (onCommand)
            onCommand(Command::copyImage);
        return true;
    case Qt::Key_S:
        if (onCommand)
            onCommand(Command::save);
        return true;
    case Qt::Key_W:
        window()->close();
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        stepZoom(1, 10);
        return true;
    case Qt::Key_Minus:
        stepZoom(-1, 10);
        return true;
    case Qt::Key_0:
        setZoom(1.0);
        return true;
    case Qt::Key_1:
        setZoom(std::nullopt);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (onCommand)
            onCommand(cropRect ? Command::crop : Command::save);
        return true;
    default:
        return false;
    }
}

// --- Painting ---

void EditorCanvasView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGround(painter);
    const QRectF image = imageRect();
    if (!document || image.width() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 1; i <= 6; ++i) {
        painter.setPen(QPen(black(0.035), 1));
        painter.drawRect(image.adjusted(-i, -i + 2, i, i + 2));
    }
    painter.restore();
    paintPicture(painter, image);
    paintMarks(painter);
    paintSelection(painter);
    paintCrop(painter);
    painter.setPen(QPen(black(0.1), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(image.adjusted(-0.5, -0.5, 0.5, 0.5));
    paintLoupe(painter);
}

void EditorCanvasView::paintGround(QPainter& painter) {
    const bool dark = Appearance::isDark();
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (groundTile_.isNull()) {
        const double ratio = devicePixelRatioF();
        groundTile_ = QPixmap(int(std::ceil(12 * ratio)), int(std::ceil(12 * ratio)));
        groundTile_.setDevicePixelRatio(ratio);
        groundTile_.fill(Qt::transparent);
        QPainter tile(&groundTile_);
        tile.setRenderHint(QPainter::Antialiasing);
        tile.setPen(Qt::NoPen);
        tile.setBrush(EditorInk::label(dark, 0.14));
        tile.drawEllipse(QRectF(5.1, 5.1, 1.8, 1.8));
    }
    painter.fillRect(rect(), QBrush(groundTile_));
}

void EditorCanvasView::marksChanged() {
    marksDirty_ = true;
    update();
}

void EditorCanvasView::paintPicture(QPainter& painter, const QRectF& image) {
    const double ratio = devicePixelRatioF();
    const QSize pixels = (image.size() * ratio).toSize();
    const QImage& source = document->source();
    // Shown at its own pixels or larger, the picture is drawn as it is; smaller, once scaled.
    if (pixels.width() >= source.width() || pixels.isEmpty()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(image, source);
        painter.restore();
        return;
    }
    if (pictureLayerKey_ != source.cacheKey() || pictureLayer_.size() != pixels) {
        pictureLayer_ = source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        pictureLayer_.setDevicePixelRatio(ratio);
        pictureLayerKey_ = source.cacheKey();
    }
    painter.drawImage(image.topLeft(), pictureLayer_);
}

void EditorCanvasView::drawMarkList(QPainter& painter, const std::vector<MarkPtr>& marks, const MarkPtr& skip) {
    for (const MarkPtr& mark : marks)
        if (mark && mark != skip)
            mark->draw(painter);
}

namespace {
constexpr double layerMargin = 64;
}

bool EditorCanvasView::refreshMarksLayer(const QRectF& image) {
    const double ratio = devicePixelRatioF();
    const QRectF area = image.adjusted(-layerMargin, -layerMargin, layerMargin, layerMargin);
    const QSize pixels = (area.size() * ratio).toSize();
    // Zoomed far in, a layer around the whole picture would dwarf the screen: drawn directly.
    if (double(pixels.width()) * pixels.height() > 4.0 * width() * height() * ratio * ratio)
        return false;
    if (!marksDirty_ && marksLayer_.size() == pixels && marksLayerScale_ == scale() && layerSelection_ == selected)
        return true;
    marksLayer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    marksLayer_.setDevicePixelRatio(ratio);
    marksLayer_.fill(Qt::transparent);
    QPainter layer(&marksLayer_);
    layer.translate(-area.topLeft());
    layer.setTransform(geometry().pictureToView(), true);
    // The selected mark is left out: it moves and changes style without the layer being drawn
    // again, and is drawn over it.
    std::vector<MarkPtr> kept = document->marks();
    std::erase(kept, selected);
    drawMarkList(layer, kept, text_->mark());
    layerSelection_ = selected;
    marksLayerScale_ = scale();
    marksDirty_ = false;
    return true;
}

void EditorCanvasView::paintMarks(QPainter& painter) {
    if (scale() <= 0)
        return;
    std::vector<MarkPtr> list = document->marks();
    const bool withDraft = draft && !text_->isOpen();
    if (withDraft)
        list.push_back(draft);
    NumberedMark::renumber(list);
    const QRectF image = imageRect();
    if (refreshMarksLayer(image)) {
        painter.drawImage(image.topLeft() - QPointF(layerMargin, layerMargin), marksLayer_);
        const auto& marks = document->marks();
        const bool selectedShown = selected && std::find(marks.begin(), marks.end(), selected) != marks.end();
        list.clear();
        if (selectedShown)
            list.push_back(selected);
        if (withDraft)
            list.push_back(draft);
    }
    painter.save();
    painter.setTransform(geometry().pictureToView(), true);
    drawMarkList(painter, list, text_->mark());
    painter.restore();
}

void EditorCanvasView::paintSelection(QPainter& painter) {
    if (!selected || draft)
        return;
    const QRectF bounds = selected->bounds();
    if (bounds.isEmpty())
        return;
    const QRectF view = geometry().viewRect(bounds).adjusted(-3, -3, 3, 3);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.65f), 3));
    painter.drawRect(view);
    QPen dashed(palette().color(QPalette::Highlight), 1);
    dashed.setDashPattern({4, 3});
    painter.setPen(dashed);
    painter.drawRect(view);
    painter.restore();
}

void EditorCanvasView::paintCrop(QPainter& painter) {
    if ((tool != EditorTool::crop && tool != EditorTool::select) || !cropRect || cropRect->width() < 1 ||
        cropRect->height() < 1)
        return;
    const QRectF v = geometry().viewRect(*cropRect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shade;
    shade.addRect(imageRect().adjusted(-1, -1, 1, 1));
    shade.addRect(v);
    shade.setFillRule(Qt::OddEvenFill);
    painter.fillPath(shade, black(0.45));
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(v);

    QFont font = this->font();
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    const QString label = QStringLiteral("%1 \u00D7 %2").arg(int(cropRect->width())).arg(int(cropRect->height()));
    const QFontMetricsF metrics(font);
    const QSizeF text(metrics.horizontalAdvance(label), metrics.height());
    // Inside the frame's top-left corner unless the frame is lower than the label.
    const double x = v.left() + 6;
    const double y = std::min(v.bottom() - 6 - text.height(), v.top() + 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(black(0.55));
    painter.drawRoundedRect(QRectF(x - 4, y - 2, text.width() + 8, text.height() + 4), 3, 3);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(QPointF(x, y), text), Qt::AlignLeft | Qt::AlignVCenter, label);

    if (tool == EditorTool::select) {
        for (const QRectF& grip : CropFrame::grips(v)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(black(0.45));
            painter.drawRoundedRect(grip.adjusted(-1.5, -1.5, 1.5, 1.5), 3, 3);
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(grip, 2, 2);
        }
    }
    painter.restore();
}

void EditorCanvasView::paintLoupe(QPainter& painter) {
    if (tool != EditorTool::eyedropper || !colourHover_ || !document || !imageRect().contains(*colourHover_))
        return;
    const auto neighbourhood = ColourSampler::neighbourhood(document->source(), imagePoint(*colourHover_), 5);
    if (neighbourhood)
        ColourLoupe::draw(painter, *neighbourhood, ColourLoupe::centre(*colourHover_, rect()));
}

} // namespace quillane
