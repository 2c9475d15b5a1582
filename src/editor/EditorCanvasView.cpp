/*
 * Turns pointer, wheel, pinch and key input into changes of the view, the crop frame or the
 * document's marks. A left press chooses what happens from the open text editor, the tool and what
 * lies under the pointer; drag follows the state that press left in panning_, cropGrab_, selected
 * or draft, and release settles it. Positions arrive in view points and pass through geometry()
 * into picture space before they reach a mark or the frame. A shape or stroke lives in draft while
 * it is drawn and joins the document at release.
 */
#include "editor/EditorCanvasView.h"

#include "core/CallIfSet.h"
#include "editor/CanvasPaint.h"
#include "editor/CanvasTextEditing.h"
#include "editor/CanvasWheel.h"
#include "editor/ColourLoupe.h"
#include "editor/ColourSampler.h"
#include "editor/ColourTagMark.h"
#include "editor/ArrowMark.h"
#include "editor/MosaicMark.h"
#include "editor/NumberedMark.h"
#include "editor/PictureSpace.h"
#include "editor/ShapeMark.h"
#include "editor/StrokeMark.h"
#include "editor/TextMark.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

// In view points; markAt divides it by the scale, so marks are equally easy to hit at any zoom.
constexpr double hitSlackPoints = 6;
// In picture units: the least side of a shape and the least length of an arrow that release keeps.
constexpr double smallestMark = 3;
constexpr double strokeStepPoints = 0.5;

} // namespace

// The helpers receive this widget while it is still under construction. They are declared last in
// the class, so the other fields are ready before them and outlive them.
EditorCanvasView::EditorCanvasView(QWidget* parent)
    : QWidget(parent), text_(std::make_unique<CanvasTextEditing>(*this)), paint_(std::make_unique<CanvasPaint>(*this)),
      wheel_(std::make_unique<CanvasWheel>(*this)) {
    style.color = QColor(0xE6, 0x3B, 0x31);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so painting has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    updateCursor();
}

// Defined here because the header only forward-declares the helpers, and their unique pointers
// need complete types to delete them.
EditorCanvasView::~EditorCanvasView() = default;

// Built afresh from the current size, picture, zoom and pan on each call, so there is no stored
// geometry to keep in step. Without a document the picture size keeps its default.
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
    // The order matters: the pan is clamped against the new zoom, and the text field is placed
    // once both are final.
    clampPan();
    text_->reposition();
    update();
    // Reports the resulting scale rather than the requested zoom, which may have been bounded or
    // empty.
    callIfSet(onZoom, scale());
}

void EditorCanvasView::stepZoom(double direction, int step) {
    setZoom(geometry().steppedZoom(direction, step));
}

void EditorCanvasView::clampPan() {
    // geometry() reads pan_ itself, so callers store the wanted pan first and clamp it afterwards.
    pan_ = document ? geometry().clampedPan() : QPointF();
}

void EditorCanvasView::afterGeometryChange() {
    clampPan();
    text_->reposition();
    callIfSet(onZoom, scale());
}

void EditorCanvasView::resizeEvent(QResizeEvent*) {
    afterGeometryChange();
}

void EditorCanvasView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        paint_->appearanceChanged();
        update();
    }
    QWidget::changeEvent(event);
}

// --- Crop frame ---

void EditorCanvasView::clearCrop() {
    cropGrab_.reset();
    cropRect.reset();
    update();
    callIfSet(onCrop, std::nullopt);
}

void EditorCanvasView::reshapeCrop(std::optional<double> ratio) {
    if (!cropRect || !ratio || !document || cropRect->width() == 0)
        return;
    cropRect = CropFrame::reshaped(*cropRect, *ratio, document->source().size());
    update();
    callIfSet(onCrop, cropRect);
}

bool EditorCanvasView::beginCropGrab(QPointF point, QPointF view) {
    if (tool != EditorTool::select || !cropRect)
        return false;
    // Grips are tested in view space, so they keep their size on screen whatever the zoom.
    const QRectF frame = geometry().viewRect(*cropRect);
    const QList<QRectF> grips = CropFrame::grips(frame);
    for (int i = 0; i < grips.size(); ++i) {
        // The margin makes each 9 point square a 15 point target. Grips go before the inside of
        // the frame, which they overlap, or their inner parts would move the frame instead of
        // reshaping it.
        if (grips[i].adjusted(-3, -3, 3, 3).contains(view)) {
            // The loop index is the grip number. The grab keeps the frame as it was at the press,
            // and each drag step works from that frame, not from the last result.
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
    // Only the eyedropper needs moves without a button held, for its loupe. Assigning tool
    // directly would skip this, the hover reset and the cursor.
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
    // At scale 0.5 the slack is 12 picture units, at scale 2 it is 3. The lower bound keeps a zero
    // scale from dividing.
    const double slack = hitSlackPoints / std::max(0.0001, scale());
    const auto& marks = document->marks();
    // Later marks lie on top, so the search runs from the end.
    for (auto it = marks.rbegin(); it != marks.rend(); ++it)
        if ((*it)->hitTest(picturePoint, slack))
            return *it;
    return nullptr;
}

bool EditorCanvasView::isWorthKeeping(const MarkPtr& mark) {
    // A mark of none of the types tested here, or a null one, is refused. An arrow from (0, 0) to
    // (2, 2) is about 2.8 long and is dropped; one to (2, 3) is about 3.6 and is kept. A stroke of
    // a single point counts.
    if (auto* shape = dynamic_cast<ShapeMark*>(mark.get()))
        return shape->rect.width() >= smallestMark && shape->rect.height() >= smallestMark;
    if (auto* arrow = dynamic_cast<ArrowMark*>(mark.get()))
        return std::hypot(arrow->end.x() - arrow->start.x(), arrow->end.y() - arrow->start.y()) >= smallestMark;
    if (auto* points = dynamic_cast<PointsMark*>(mark.get()))
        return !points->points.empty();
    return dynamic_cast<NumberedMark*>(mark.get()) || dynamic_cast<ColourTagMark*>(mark.get());
}

void EditorCanvasView::setSelected(const MarkPtr& mark) {
    // The same mark again gives no report, so onSelect hears of real changes only.
    if (mark == selected)
        return;
    selected = mark;
    update();
    callIfSet(onSelect, selected);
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
    // Qt sends this in place of the second press, so a double click reaches press() as one call
    // with count 1 and one with count 2.
    if (event->button() == Qt::LeftButton)
        press(event->position(), 2);
}

void EditorCanvasView::press(QPointF view, int clickCount) {
    // The click that closes the text editor does nothing else: no drag start is set, so it neither
    // selects nor draws.
    if (text_->isOpen()) {
        endTextEditing();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (tool == EditorTool::hand) {
        // Panning works in view points from panAnchor_, so the picture-space start stays empty.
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
        // Reached on a second click with a frame present. A single click leaves the old frame
        // alone until a drag replaces it.
        if (clickCount == 2 && cropRect && onCommand)
            onCommand(Command::crop);
        return;
    case EditorTool::eyedropper:
        if (const MarkPtr hit = markAt(point); hit && dynamic_cast<ColourTagMark*>(hit.get())) {
            // Clicking an existing tag selects it instead of laying another on top. No draft is
            // made, so a drag from here changes nothing.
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
    // Tested before the grab, which would otherwise claim every press inside the frame and leave
    // the double click without effect.
    if (clickCount == 2 && cropRect && geometry().viewRect(*cropRect).contains(view)) {
        callIfSet(onCommand, Command::crop);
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

// Needs a document; press() has checked for one. The draft may stay empty, when no pixelated layer
// or colour sample can be had, and drag and release both accept that.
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
    // With no button held, a move only steers the loupe.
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
        // Sent on every move, not just the first, so the receiver must accept repeats. Release
        // sends the matching false, even after a press without a drag.
        callIfSet(onDragActive, true);
        pan_ += view - panAnchor_;
        // The anchor follows the pointer even when the pan is held at its limit, so turning back
        // moves the picture at once.
        panAnchor_ = view;
        clampPan();
        text_->reposition();
        update();
        return;
    }
    if (!dragStart_ || !document)
        return;
    callIfSet(onDragActive, true);
    const QPointF q = imagePoint(view);
    const QSizeF picture = document->source().size();
    // Comes before the select branch, because a grab happens under the select tool and a mark may
    // be selected too; the frame must move, not the mark.
    if (cropGrab_) {
        cropRect = CropFrame::afterGrab(*cropGrab_, q, cropRatio, picture);
        dragged_ = true;
        update();
        callIfSet(onCrop, cropRect);
        return;
    }
    if (tool == EditorTool::select) {
        const QPointF d = q - *dragStart_;
        if (!selected || d.isNull())
            return;
        if (!dragged_) {
            // Taken once per drag and before the first move, so the undo step holds the mark at
            // its old place and one undo reverts the whole drag.
            document->beginEdit();
            dragged_ = true;
            setCursor(Qt::ClosedHandCursor);
        }
        selected->translated(d);
        // A colour tag shows the colour beneath it, so it is sampled again at each new place.
        if (auto* tag = dynamic_cast<ColourTagMark*>(selected.get()))
            tag->resample(document->source());
        // Each step moves the mark by the distance since the last one; keeping the first start
        // would add the earlier distance again.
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
    // Dragging left or down past the start gives a negative size, which normalized() turns round.
    if (auto* shape = dynamic_cast<ShapeMark*>(draft.get()))
        shape->rect = QRectF(*dragStart_, q).normalized();
    else if (auto* arrow = dynamic_cast<ArrowMark*>(draft.get()))
        arrow->end = q;
    else if (auto* points = dynamic_cast<PointsMark*>(draft.get())) {
        const QPointF last = points->points.empty() ? q : points->points.back();
        // The distance is compared in view points, so strokes get finer in picture space when
        // zoomed in. At scale 2 a step of 0.2 picture units is 0.4 points and is skipped, while
        // 0.3 gives 0.6 and is added.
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
        callIfSet(onDragActive, false);
        return;
    }
    // Has to precede the select branch: a grab also sets dragged_, and onChange would then report
    // a mark edit that never happened.
    if (cropGrab_) {
        cropGrab_.reset();
        dragged_ = false;
        callIfSet(onDragActive, false);
        update();
        return;
    }
    callIfSet(onDragActive, false);
    if (tool == EditorTool::select) {
        // Remembered before the reset, since only a real move is reported as a change.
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
        // A frame of 8 by 8 stays; one side below that clears the frame. The drag itself did not
        // report the frame, so this is where the window hears of it.
        if (cropRect && cropRect->width() >= CropFrame::smallest && cropRect->height() >= CropFrame::smallest) {
            callIfSet(onCrop, cropRect);
        } else {
            clearCrop();
        }
        return;
    }
    if (document && draft && isWorthKeeping(draft)) {
        // The document now shares the draft object, and the reset below lets go of this view's
        // reference only.
        document->add(draft);
        paint_->marksChanged();
        callIfSet(onChange);
    }
    draft.reset();
    update();
}

// --- Pointer tracking ---

void EditorCanvasView::setColourHover(std::optional<QPointF> hover) {
    if (hover == colourHover_)
        return;
    const QRectF bounds = rect();
    // Repaints the loupe's old place, then its new one, instead of the whole canvas. The extra
    // pixel on each side takes in soft edges.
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
    wheel_->handle(*event);
    event->accept();
}

void EditorCanvasView::panBy(QPointF delta) {
    const QPointF before = pan_;
    pan_ += delta;
    clampPan();
    // When the picture is already at its limit the clamp undoes the move, and no repaint is
    // needed.
    if (pan_ != before) {
        text_->reposition();
        update();
    }
}

bool EditorCanvasView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture && document) {
            // The gesture value is a relative step: 0.1 at scale 2 asks for 2.2. Starting from
            // scale() also works when no zoom is set.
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
    // With a crop frame up, Enter means crop; only without one does it reach save below.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cropRect) {
        callIfSet(onCommand, Command::crop);
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(event->modifiers() & Qt::ControlModifier)) {
        callIfSet(onCommand, Command::save);
        return;
    }
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && selected && document) {
        document->remove(selected);
        paint_->marksChanged();
        setSelected(nullptr);
        update();
        callIfSet(onChange);
        return;
    }
    // Escape undoes one thing at a time: the frame first, the selection on the next press.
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
        // The canvas does not switch tools itself; the receiver is expected to call setTool.
        callIfSet(onTool, *chosen);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool EditorCanvasView::handleCommandKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Z:
        callIfSet(onCommand, event->modifiers() & Qt::ShiftModifier ? Command::redo : Command::undo);
        return true;
    case Qt::Key_C:
        callIfSet(onCommand, Command::copyImage);
        return true;
    case Qt::Key_S:
        callIfSet(onCommand, Command::save);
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
        callIfSet(onCommand, cropRect ? Command::crop : Command::save);
        return true;
    default:
        return false;
    }
}

// --- Painting ---

void EditorCanvasView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_->paint(painter);
}

void EditorCanvasView::marksChanged() {
    paint_->marksChanged();
    update();
}

// --- Hooks of the developer preview ---

QString EditorCanvasView::previewCaretFontName() {
    auto mark = std::make_shared<TextMark>(QStringLiteral("Aa"), QPointF(120, 300), style);
    beginTextEditing(mark);
    EditorTextView* view = text_->view();
    const QString name = view ? view->font().family() + (view->font().italic() ? QStringLiteral(" Italic") : QString())
                              : QStringLiteral("no field");
    // Emptied before the editor closes, so the sample text is not what it ends with.
    if (view)
        view->setPlainText(QString());
    endTextEditing();
    return name;
}

std::optional<QString> EditorCanvasView::previewLoupeHex() const {
    if (tool != EditorTool::eyedropper || !colourHover_ || !document || !imageRect().contains(*colourHover_))
        return std::nullopt;
    const auto sample = ColourSampler::neighbourhood(document->source(), imagePoint(*colourHover_), 5);
    return sample ? std::optional(ColourSampler::hex(sample->centreColour)) : std::nullopt;
}

std::optional<QString> EditorCanvasView::previewLastColourHex() const {
    if (!document)
        return std::nullopt;
    const auto& marks = document->marks();
    // add() appends, so the first tag found from the end is the newest.
    for (auto it = marks.rbegin(); it != marks.rend(); ++it)
        if (const auto* tag = dynamic_cast<const ColourTagMark*>(it->get()))
            return tag->hex;
    return std::nullopt;
}

} // namespace quillane
