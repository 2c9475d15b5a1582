#pragma once

#include "editor/CanvasGeometry.h"
#include "editor/CropFrame.h"
#include "editor/EditorDocument.h"
#include "editor/EditorTool.h"

#include <QDateTime>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace quillane {

class CanvasPaint;
class CanvasWheel;
class CanvasTextEditing;
class TextMark;

// The picture canvas of an editor window: the picture at its zoom and pan, the marks over it,
// the selection, the crop frame and the eyedropper's loupe; and the press, drag, release,
// wheel and key handling that turns input into edits. It changes the document only through
// add, remove and beginEdit, and asks its window for everything else through callbacks.
class EditorCanvasView : public QWidget {
    Q_OBJECT
public:
    enum class Command { undo, redo, copyImage, save, crop };

    explicit EditorCanvasView(QWidget* parent = nullptr);
    ~EditorCanvasView() override;

    std::shared_ptr<EditorDocument> document;
    EditorTool tool = EditorTool::select;
    ToolStyle style;
    MarkPtr selected;
    std::optional<QRectF> cropRect;  // picture space
    std::optional<double> cropRatio;
    MarkPtr draft;

    std::function<void(double)> onZoom;
    std::function<void(bool)> onDragActive;
    std::function<void(Command)> onCommand;
    std::function<void()> onChange;
    std::function<void(EditorTool)> onTool;
    std::function<void(const MarkPtr&)> onSelect;
    std::function<void(const std::optional<QRectF>&)> onCrop;

    CanvasGeometry geometry() const;
    QRectF imageRect() const { return geometry().imageRect(); }
    double scale() const { return geometry().scale(); }
    QPointF imagePoint(QPointF view) const { return geometry().imagePoint(view); }
    std::optional<double> zoom() const { return zoom_; }
    QPointF pan() const { return pan_; }

    void setZoom(std::optional<double> zoom);
    void stepZoom(double direction, int step);
    void clampPan();
    // Moves the picture by view points, held where it fits.
    void panBy(QPointF delta);
    // Clears the crop frame and its grab, and reports it.
    void clearCrop();
    // Refits the crop frame to a ratio (none leaves it).
    void reshapeCrop(std::optional<double> ratio);
    void setTool(EditorTool tool);

    // The mark under a picture point, topmost first, with 6 view points of slack.
    MarkPtr markAt(QPointF picturePoint) const;
    static bool isWorthKeeping(const MarkPtr& mark);

    // In-place text editing.
    CanvasTextEditing& text() { return *text_; }
    void beginTextEditing(const std::shared_ptr<TextMark>& mark);
    void endTextEditing();
    bool editingTextIsCommitted() const;
    std::shared_ptr<TextMark> editingMark() const;
    void restyleEditor();

    // For the developer preview's drills only.
    QString previewCaretFontName();
    std::optional<QString> previewLoupeHex() const;
    std::optional<QString> previewLastColourHex() const;

    // The document's marks changed: the kept picture of them is drawn again.
    void marksChanged();

    // Where the eyedropper's pointer is (view points), driving the loupe; setting it repaints
    // the old and the new loupe.
    std::optional<QPointF> colourHover() const { return colourHover_; }
    void setColourHover(std::optional<QPointF> hover);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void press(QPointF view, int clickCount);
    bool pressWithSelect(QPointF point, QPointF view, int clickCount);
    void startDraft(QPointF point);
    void drag(QPointF view);
    void release();
    void pick(QPointF point);
    void setSelected(const MarkPtr& mark);
    bool beginCropGrab(QPointF point, QPointF view);
    bool handleCommandKey(QKeyEvent* event);
    void updateCursor();
    void afterGeometryChange();


    std::optional<double> zoom_;
    QPointF pan_;
    std::optional<QPointF> colourHover_;
    std::optional<QPointF> dragStart_;
    bool dragged_ = false;
    bool panning_ = false;
    QPointF panAnchor_;
    std::optional<CropFrame::Grab> cropGrab_;
    std::unique_ptr<CanvasTextEditing> text_;
    std::unique_ptr<CanvasPaint> paint_;
    std::unique_ptr<CanvasWheel> wheel_;
};

} // namespace quillane
