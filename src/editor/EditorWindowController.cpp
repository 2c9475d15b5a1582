/*
 * Runs one editor window from opening a picture to closing it. Toolbar clicks and canvas commands
 * meet in perform(), which acts on the document and then brings the canvas, title and controls
 * back in line. The `saved` flag ties the parts together: loading and a finished write set it,
 * changes clear it, and saving and closing decide by it. Text editing is ended before undo, redo,
 * a tool change, a load or a close goes ahead. Tool styles come from the stored set, with the
 * tool's default where none is stored.
 */
#include "editor/EditorWindowController.h"

#include "core/CallIfSet.h"
#include "core/Localization.h"
#include "editor/EditorAlerts.h"
#include "editor/EditorGroup.h"
#include "editor/EditorRenderer.h"
#include "editor/EditorStore.h"
#include "editor/EditorToolbar.h"
#include "editor/Markup.h"
#include "core/ShortcutHints.h"
#include "editor/StyleDrawer.h"
#include "editor/ShapeMark.h"
#include "editor/ToolChip.h"
#include "editor/ValueSlider.h"
#include "core/LanguageNotifier.h"
#include "core/ShortcutHintsNotifier.h"
#include "platform/Pasteboard.h"

#include <QCloseEvent>
#include <QLabel>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>

namespace quillane {

namespace {

// The top-level window: it asks its controller before closing and places the islands when
// it is resized.
class EditorWindow : public QWidget {
public:
    EditorWindow(std::function<bool()> shouldClose, std::function<void()> willClose, std::function<void()> resized)
        : shouldClose_(std::move(shouldClose)), willClose_(std::move(willClose)), resized_(std::move(resized)) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        // An ignored close event leaves the window open, and willClose_ runs only once closing is
        // certain.
        if (!shouldClose_()) {
            event->ignore();
            return;
        }
        event->accept();
        willClose_();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        resized_();
    }

private:
    std::function<bool()> shouldClose_;
    std::function<void()> willClose_;
    std::function<void()> resized_;
};

} // namespace

EditorWindowController::EditorWindowController() {
    auto* window = new EditorWindow([this] { return windowShouldClose(); }, [this] { windowWillClose(); },
                                    [this] { placeIslands(); });
    window_ = window;
    // Closing only hides the window; the controller keeps it and deletes it in its destructor.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(980, 700);
    window->setMinimumSize(780, 440);
    canvas_ = new EditorCanvasView(window);
    // Loaded before select() below, which reads the tool's style from here.
    styles = EditorStyleStore::load();
    EditorToolbar::Actions actions;
    actions.undo = [this] { perform(EditorCanvasView::Command::undo); };
    actions.redo = [this] { perform(EditorCanvasView::Command::redo); };
    actions.copy = [this] { perform(EditorCanvasView::Command::copyImage); };
    actions.save = [this] { perform(EditorCanvasView::Command::save); };
    actions.tool = [this](EditorTool tool) { toolTapped(tool); };
    toolbar_ = std::make_unique<EditorToolbar>(window, canvas_, actions);
    drawer_ = std::make_unique<StyleDrawer>(*this, window);
    // The islands and the canvas are siblings in the window, so they are raised to stay above it.
    for (QWidget* island : {static_cast<QWidget*>(toolbar_->leftIsland), static_cast<QWidget*>(toolbar_->centreIsland),
                            static_cast<QWidget*>(toolbar_->rightIsland), drawer_->island()})
        island->raise();
    // The callbacks and select() use both the toolbar and the drawer without checking, so they
    // come after both are made.
    wireCanvas();
    select(EditorTool::select);
    toolbar_->applyShortcutHints();
    connect(&ShortcutHintsNotifier::shared(), &ShortcutHintsNotifier::didChange, this,
            [this] { toolbar_->applyShortcutHints(); });
    connect(&LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this,
            [this] {
                toolbar_->applyLanguage();
                drawer_->applyLanguage();
            });
    placeIslands();
}

EditorWindowController::~EditorWindowController() {
    // The window has no parent, so it is deleted here. The destructor's body runs before the
    // members go, so the toolbar and drawer still exist while the window's widgets are destroyed.
    // If the window is already gone, the QPointer is null and nothing happens.
    delete window_.data();
}

void EditorWindowController::placeIslands() {
    // A resize can arrive while the constructor is still building; the constructor places
    // everything itself at its end.
    if (!window_ || !toolbar_ || !drawer_)
        return;
    canvas_->setGeometry(window_->rect());
    toolbar_->place(window_->size(), drawer_->island());
}

void EditorWindowController::wireCanvas() {
    canvas_->onZoom = [this](double scale) { toolbar_->setZoomLabel(scale); };
    canvas_->onDragActive = [this](bool active) { toolbar_->fadeBars(active, drawer_->island()); };
    canvas_->onCommand = [this](EditorCanvasView::Command command) { perform(command); };
    canvas_->onChange = [this] { documentChanged(); };
    canvas_->onTool = [this](EditorTool tool) { select(tool); };
    canvas_->onSelect = [this](const MarkPtr&) { drawer_->refreshControls(); };
    canvas_->onCrop = [this](const std::optional<QRectF>&) { drawer_->refreshControls(); };
}

bool EditorWindowController::load(const QString& file) {
    const std::optional<QImage> picture = EditorStore::load(file);
    if (!picture) {
        EditorAlerts::show(window_, Localization::string(QStringLiteral("This picture could not be opened")),
                           QFileInfo(file).fileName());
        return false;
    }
    // Ended while the canvas still has the old document, and before `saved` is set below, since a
    // change reported from here would clear it again.
    canvas_->endTextEditing();
    EditorStore::keepBase(*picture, file);
    document = std::make_shared<EditorDocument>(*picture);
    path = file;
    // Each load starts afresh, so the first write to this file makes a backup again.
    backedUp = false;
    saved = true;
    updateTitle();
    canvas_->document = document;
    // The selection and the draft belong to the former document and must not be carried into this
    // one.
    canvas_->selected.reset();
    canvas_->draft.reset();
    canvas_->marksChanged();
    canvas_->clampPan();
    // Sent through the callback so that the zoom label shows the scale of the new picture.
    callIfSet(canvas_->onZoom, canvas_->scale());
    canvas_->update();
    select(EditorTool::select);
    return true;
}

void EditorWindowController::updateTitle() {
    if (!path)
        return;
    QString title = QFileInfo(*path).fileName();
    // Gives a title such as "photo.png  ·  800 × 600".
    if (document)
        title += QStringLiteral("  \u00B7  %1 \u00D7 %2").arg(document->source().width()).arg(document->source().height());
    window_->setWindowTitle(title);
}

bool EditorWindowController::write() {
    if (!path || !document)
        return false;
    // Flattened before anything on disk is touched, so a failure here leaves the file as it is and
    // uses up no backup.
    const std::optional<QImage> flat = EditorRenderer::flatten(*document);
    if (!flat)
        return false;
    // Done before the write, while the file still holds what it had before this window first wrote
    // to it. The flag stays set if the write then fails, so another try makes no second backup.
    if (!backedUp) {
        EditorStore::backup(*path);
        backedUp = true;
    }
    if (const std::optional<EditorError> error = EditorStore::write(*flat, *path)) {
        EditorAlerts::show(window_, error->description());
        return false;
    }
    // Reached only after a successful write; a failed one leaves `saved` as it was, so closing
    // still asks about the changes.
    saved = true;
    refreshButtons();
    if (Markup::shared().onSaved)
        Markup::shared().onSaved(QUrl::fromLocalFile(*path));
    return true;
}

// Copies the picture with its marks drawn in. `saved` is left alone, since a copy does not put the
// changes in the file.
void EditorWindowController::copyToPasteboard() {
    if (!document)
        return;
    const std::optional<QImage> flat = EditorRenderer::flatten(*document);
    if (!flat)
        return;
    auto* item = new QMimeData;
    item->setImageData(*flat);
    Pasteboard::general().write(item);
}

void EditorWindowController::perform(EditorCanvasView::Command command) {
    if (!document)
        return;
    switch (command) {
    case EditorCanvasView::Command::undo:
    case EditorCanvasView::Command::redo:
        canvas_->endTextEditing();
        if (command == EditorCanvasView::Command::undo)
            document->undo();
        else
            document->redo();
        // Undoing after a write makes the picture differ from the file. Redoing back to the
        // written state still counts as unsaved, as only write() and load() set the flag again.
        saved = false;
        // Before the drawer is refreshed, so that it does not show controls for a mark the undo
        // took away.
        pruneSelection();
        updateTitle();
        canvas_->marksChanged();
        drawer_->refreshControls();
        break;
    case EditorCanvasView::Command::copyImage:
        copyToPasteboard();
        toolbar_->flash(toolbar_->copyButton, QStringLiteral("checkmark"), QStringLiteral("doc.on.doc"));
        break;
    case EditorCanvasView::Command::save:
        if (saved)
            return;
        if (write())
            toolbar_->flash(toolbar_->writebackButton, QStringLiteral("checkmark"), QStringLiteral("square.and.arrow.down"));
        break;
    case EditorCanvasView::Command::crop:
        if (!canvas_->cropRect)
            return;
        // A refused crop changes neither the document nor `saved`, but the crop frame is cleared
        // below either way.
        if (document->crop(*canvas_->cropRect)) {
            pruneSelection();
            saved = false;
            updateTitle();
            canvas_->marksChanged();
            // The picture has a new size, so the pan is brought back within bounds and the scale
            // is reported again.
            canvas_->clampPan();
            callIfSet(canvas_->onZoom, canvas_->scale());
            refreshButtons();
        }
        canvas_->clearCrop();
        break;
    }
}

ToolStyle EditorWindowController::style(EditorTool tool) const {
    return styles.contains(tool) ? styles.value(tool) : EditorTools::defaultStyle(tool);
}

void EditorWindowController::select(EditorTool tool) {
    canvas_->endTextEditing();
    currentTool = tool;
    // The eyedropper starts from its default each time it is chosen, whatever was stored for it.
    // This has to come before its style is given to the canvas below.
    if (tool == EditorTool::eyedropper)
        styles[tool] = EditorTools::defaultStyle(tool);
    drawerFolded = false;
    canvas_->selected.reset();
    canvas_->update();
    // A crop frame outlives a switch between the select and crop tools; any other tool clears it.
    if (tool != EditorTool::select && tool != EditorTool::crop && canvas_->cropRect)
        canvas_->clearCrop();
    toolbar_->pick(tool);
    canvas_->setTool(tool);
    canvas_->style = style(tool);
    canvas_->cropRatio = drawer_->selectedAspect().ratio();
    // Last, once the tool, fold flag, selection and style it may show are all set.
    drawer_->refreshControls();
}

void EditorWindowController::toolTapped(EditorTool tool) {
    if (tool != currentTool) {
        select(tool);
        return;
    }
    // A tap on the current tool folds its drawer, and the next tap unfolds it. The tool stays
    // selected, so select() is not run and the marks' selection is kept.
    drawerFolded = !drawerFolded;
    // Qt unchecks a checkable button when it is clicked while checked, so the chip has to be
    // marked as picked again.
    toolbar_->pick(tool);
    drawer_->refreshControls();
}

// Without a document undo and redo are off; write-back goes by `saved` alone, which starts out
// true.
void EditorWindowController::refreshButtons() {
    toolbar_->undoButton->setEnabled(document && document->canUndo());
    toolbar_->redoButton->setEnabled(document && document->canRedo());
    toolbar_->writebackButton->setEnabled(!saved);
}

void EditorWindowController::pruneSelection() {
    if (!canvas_->selected || !document)
        return;
    const auto& marks = document->marks();
    // Compared by pointer, so a mark that looks the same but is another object does not keep the
    // selection.
    if (std::find(marks.begin(), marks.end(), canvas_->selected) != marks.end())
        return;
    canvas_->selected.reset();
    canvas_->update();
    drawer_->refreshControls();
}

void EditorWindowController::documentChanged() {
    saved = false;
    updateTitle();
    canvas_->update();
    refreshButtons();
}

bool EditorWindowController::windowShouldClose() {
    // Before `saved` is read, since ending the text can report a change that makes the document
    // unsaved.
    canvas_->endTextEditing();
    if (!document || saved)
        return true;
    switch (EditorAlerts::askToClose(window_)) {
    case EditorAlerts::Closing::overwrite:
        // Closing after a failed write would lose the marks: the window stays for another try.
        return write();
    case EditorAlerts::Closing::discard:
        return true;
    case EditorAlerts::Closing::cancel:
        return false;
    }
    return false;
}

void EditorWindowController::windowWillClose() {
    // The colour panel is released before onClose, so whoever is told of the closing finds it
    // already let go.
    drawer_->releaseColourPanel();
    callIfSet(onClose);
}

// --- Hooks of the developer preview ---

ToolStyle EditorWindowController::previewTextStyle() const {
    return style(EditorTool::text);
}

QList<QRectF> EditorWindowController::previewBarFrames() const {
    QList<QRectF> frames;
    // body() is in the island's own coordinates; adding the island's position gives window
    // coordinates.
    for (EditorGroup* island : {toolbar_->leftIsland, toolbar_->centreIsland, toolbar_->rightIsland})
        if (island)
            frames.append(QRectF(island->body().translated(island->pos())));
    return frames;
}

std::optional<QRectF> EditorWindowController::previewLastMark() const {
    if (!document || document->marks().empty())
        return std::nullopt;
    const MarkPtr& last = document->marks().back();
    // Shapes answer with the rectangle they were drawn in, other marks with their bounds.
    if (const auto* shape = dynamic_cast<const ShapeMark*>(last.get()))
        return shape->rect;
    return last->bounds();
}

QStringList EditorWindowController::previewZoomMenuTitles() const {
    QStringList titles;
    // The separator counts too, so the fourth title is empty.
    for (const auto& item : toolbar_->zoomItems())
        titles << item.first;
    return titles;
}

void EditorWindowController::previewPressTool(EditorTool tool) {
    if (toolbar_->toolButtons.contains(tool))
        toolTapped(tool);
}

QStringList EditorWindowController::previewShortcutHints() const {
    QStringList hints;
    // Goes by the tools' order, as the hash of chips has none. The list is empty while hints are
    // off.
    for (EditorTool tool : EditorTools::allCases())
        if (const ToolChip* chip = toolbar_->toolButtons.value(tool); chip && chip->hint)
            hints << *chip->hint;
    return hints;
}

QList<double> EditorWindowController::previewHintBaselines() const {
    QList<double> baselines;
    for (EditorTool tool : EditorTools::allCases()) {
        const ToolChip* chip = toolbar_->toolButtons.value(tool);
        if (!chip || !chip->hint)
            continue;
        // Takes a point 1.5 above the chip's lower edge and turns it round to count from the
        // bottom. In a window 700 high, a chip 24 high at y 20 gives 42.5 from the top and so
        // 657.5.
        const QPointF point = chip->mapTo(window_.data(), QPointF(0, chip->height() - 1.5));
        baselines << window_->height() - point.y();
    }
    return baselines;
}

QString EditorWindowController::previewSlidePrimary(double value) {
    ValueSlider* slider = drawer_->primarySlider;
    // Raised before the value changes, so the change is handled as part of a drag.
    slider->isBeingDragged = true;
    slider->setDoubleValue(value);
    drawer_->sliderChanged(true);
    return drawer_->primaryLabel->text();
}

std::pair<std::optional<QColor>, std::optional<QColor>> EditorWindowController::previewInk(const QColor& colour,
                                                                                          bool onSelectedMark) {
    // This mark is never added to the document; it serves only as the canvas's selection while the
    // colour is applied, and the selection is cleared again at the end.
    auto mark = std::make_shared<ShapeMark>(ShapeMark::Shape::rectangle, QRectF(12, 12, 60, 40), style(EditorTool::rectangle));
    if (onSelectedMark) {
        canvas_->selected = mark;
        canvas_->update();
    }
    drawer_->applyInk(colour);
    // Read back from the store, not from `styles`, so the second result shows what was really
    // kept. It is empty if the rectangle tool has no stored style.
    const EditorStyleStore::Styles stored = EditorStyleStore::load();
    std::optional<QColor> tool;
    if (stored.contains(EditorTool::rectangle))
        tool = stored.value(EditorTool::rectangle).color;
    canvas_->selected.reset();
    canvas_->update();
    return {onSelectedMark ? std::optional(mark->style.color) : std::nullopt, tool};
}

} // namespace quillane
