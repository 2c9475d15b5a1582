#pragma once

#include "editor/EditorCanvasView.h"
#include "editor/EditorStyleStore.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace quillane {

class EditorToolbar;
class StyleDrawer;

// One editor window: its picture document, canvas, toolbar islands and style drawer, the
// per-tool styles, the document commands, write-back with one backup per load, copying, and
// the question before a window with unwritten changes closes.
class EditorWindowController : public QObject {
    Q_OBJECT
public:
    EditorWindowController();
    ~EditorWindowController() override;

    QWidget* window() const { return window_; }
    EditorCanvasView* canvas() const { return canvas_; }
    EditorToolbar& toolbar() const { return *toolbar_; }
    StyleDrawer& drawer() const { return *drawer_; }

    // Reads the file into a new document; false (with the alert shown) when it cannot be read,
    // the window keeping what it showed.
    bool load(const QString& path);
    void updateTitle();
    // Writes the flattened picture over the file after the window's first backup; true when
    // it was written. A failure is shown in an alert.
    bool write();
    void copyToPasteboard();
    void perform(EditorCanvasView::Command command);
    ToolStyle style(EditorTool tool) const;
    void select(EditorTool tool);
    void toolTapped(EditorTool tool);
    void refreshButtons();
    void pruneSelection();
    // A change the canvas or the drawer made: unsaved, title, redraw, buttons.
    void documentChanged();
    // Asks before closing unwritten changes; true when the window may close.
    bool windowShouldClose();
    void windowWillClose();

    // For the developer preview's drills only: the state they read and the controls they press,
    // as a user would. Nothing in the app calls these.
    ToolStyle previewTextStyle() const;
    QList<QRectF> previewBarFrames() const;
    std::optional<QRectF> previewLastMark() const;
    QStringList previewZoomMenuTitles() const;
    void previewPressTool(EditorTool tool);
    QStringList previewShortcutHints() const;
    QList<double> previewHintBaselines() const;  // counted up from the window's bottom edge
    QString previewSlidePrimary(double value);
    std::pair<std::optional<QColor>, std::optional<QColor>> previewInk(const QColor& colour, bool onSelectedMark);

    std::shared_ptr<EditorDocument> document;
    std::optional<QString> path;
    EditorTool currentTool = EditorTool::select;
    EditorStyleStore::Styles styles;
    bool backedUp = false;
    bool saved = true;
    bool drawerFolded = false;
    std::function<void()> onClose;

private:
    void wireCanvas();
    void placeIslands();

    QPointer<QWidget> window_;
    EditorCanvasView* canvas_ = nullptr;
    std::unique_ptr<EditorToolbar> toolbar_;
    std::unique_ptr<StyleDrawer> drawer_;
};

} // namespace quillane
