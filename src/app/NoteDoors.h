#pragma once

#include "app/StatusMenu.h"

namespace quillane {

class Line;
class LinePanel;
class LineView;
struct CardServices;

// The ways into the note editor: the tray's "New note", the rope's "+", a note card's long
// press, zoom corner and menu "Edit".
class NoteDoors {
public:
    static void install(Line& line);
    static void install(StatusMenu::Actions& actions);
    static void install(CardServices& services, LineView* view);
    // The note panel shows above the line's panel, also when the line comes down again.
    static void install(LinePanel& panel);
};

} // namespace quillane
