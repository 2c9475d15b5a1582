#pragma once

#include "editor/EditorTool.h"

#include <QHash>
#include <QPointer>
#include <functional>

class QPushButton;
class QWidget;

namespace quillane {

class EditorCanvasView;
class EditorGroup;
class ToolChip;

// The three islands over the top of an editor window's canvas: undo and redo on the left,
// the hand, zoom and tool chips in the centre, copy and write-back on the right. It places
// them, fades them during drags, flashes the copy and write-back chips, shows the tools'
// shortcut letters and runs the zoom menu.
class EditorToolbar {
public:
    struct Actions {
        std::function<void()> undo, redo, copy, save;
        std::function<void(EditorTool)> tool;
    };

    EditorToolbar(QWidget* content, EditorCanvasView* canvas, Actions actions);

    // Places the islands and the drawer (under the centre island) in a content area of `size`.
    void place(QSize size, QWidget* drawer) const;
    void pick(EditorTool tool);
    void applyShortcutHints();
    // Words every tooltip again in the language now chosen.
    void applyLanguage();
    void fadeBars(bool active, QWidget* drawer);
    // Shows `symbol` picked for 1.1 s, then `backTo`; a newer flash of the chip wins.
    void flash(ToolChip* chip, const QString& symbol, const QString& backTo);
    void setZoomLabel(double scale);
    void showZoomMenu();
    // The zoom menu's actions as the label's menu builds them (titles and what each does).
    QList<std::pair<QString, std::function<void()>>> zoomItems() const;

    ToolChip* undoButton = nullptr;
    ToolChip* redoButton = nullptr;
    ToolChip* copyButton = nullptr;
    ToolChip* writebackButton = nullptr;
    ToolChip* zoomOutButton = nullptr;
    ToolChip* zoomInButton = nullptr;
    QPushButton* zoomLabel = nullptr;
    QHash<EditorTool, ToolChip*> toolButtons;
    EditorGroup* leftIsland = nullptr;
    EditorGroup* centreIsland = nullptr;
    EditorGroup* rightIsland = nullptr;

private:
    double screenScale() const;

    QWidget* content_;
    EditorCanvasView* canvas_;
    QHash<ToolChip*, int> flashes_;
};

} // namespace quillane
