/*
 * Connects the line, the tray, the cards and the panel to the one shared NoteController, one
 * overload for each.
 */
#include "app/NoteDoors.h"

#include "app/LinePanel.h"
#include "lineui/CardServices.h"
#include "lineui/LineView.h"
#include "notes/NoteController.h"

namespace quillane {

void NoteDoors::install(Line& line) { NoteController::shared().setLine(&line); }

void NoteDoors::install(StatusMenu::Actions& actions) {
    actions.newNote = [] { NoteController::shared().newNote(); };
}

void NoteDoors::install(CardServices& services, LineView* view) {
    services.editNote = [](const Tolped& card) { NoteController::shared().edit(card); };
    view->cardMenuHooks.editNote = [](const Tolped& card) { NoteController::shared().edit(card); };
    QObject::connect(view, &LineView::newNoteRequested, view, [] { NoteController::shared().newNote(); });
}

void NoteDoors::install(LinePanel& panel) {
    // Asked anew at each stacking, because the note window may not exist yet or may have changed
    // since.
    panel.keepBeneath([]() -> QWindow* {
        NoteWindow* note = NoteController::shared().window();
        return note ? note->windowHandle() : nullptr;
    });
    // The shared controller keeps this callback and may outlive the panel, so the panel is held by
    // a QPointer.
    NoteController::shared().keepAboveLine = [line = QPointer<LinePanel>(&panel)](QWindow*) {
        if (line)
            line->stayBeneathOthers();
    };
}

} // namespace quillane
