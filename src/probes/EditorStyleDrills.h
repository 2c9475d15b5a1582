#pragma once

#include <QStringList>

namespace quillane {

class EditorWindowController;

// The editor preview's drills of the style drawer: the italic chip, the sliders and when they
// save, and a colour chosen while a mark is held. The slider and ink drills put the stored
// tool styles back as they were.
class EditorStyleDrills {
public:
    static QStringList italic(EditorWindowController& controller);
    static QStringList slider(EditorWindowController& controller);
    static QStringList ink(EditorWindowController& controller);
};

} // namespace quillane
