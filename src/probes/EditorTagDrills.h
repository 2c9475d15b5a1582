#pragma once

#include <QStringList>

namespace quillane {

class EditorWindowController;

// The editor preview's drills of the eyedropper and its colour tags: the size preset, picking
// and dropping tags, and the loupe, reading, undo, dragging and resizing of a tag.
class EditorTagDrills {
public:
    static QStringList sizePreset(EditorWindowController& controller);
    static QStringList pick(EditorWindowController& controller);
    static QStringList eye(EditorWindowController& controller);
};

} // namespace quillane
