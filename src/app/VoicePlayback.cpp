/*
 * Fills the callback slots of two service structs with lambdas that reach the shared note player.
 * The lambdas capture nothing and look the player up at each call, so they hold no pointer to it.
 * The view is also connected to the player's changes, a connection that Qt drops when the view is
 * destroyed.
 */
#include "app/VoicePlayback.h"

#include "core/LineServices.h"
#include "lineui/CardServices.h"
#include "lineui/LineView.h"
#include "notes/NotePlayer.h"

namespace quillane {

void VoicePlayback::install(LineServices& services) {
    services.playingRecording = [] { return NotePlayer::shared().playingName(); };
    services.stopPlayer = [] { NotePlayer::shared().stop(); };
}

void VoicePlayback::install(CardServices& services, LineView* view) {
    services.toggleRecording = [](const Note::Recording& recording) { NotePlayer::shared().toggle(recording); };
    services.seekRecording = [](const Note::Recording& recording, double fraction) {
        NotePlayer::shared().seek(recording, fraction);
    };
    services.playingName = [] { return NotePlayer::shared().playingName(); };
    services.playedBars = [] { return NotePlayer::shared().playedBars(); };
    QObject::connect(&NotePlayer::shared(), &NotePlayer::changed, view, &LineView::notePlayerChanged);
}

} // namespace quillane
