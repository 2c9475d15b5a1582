#pragma once

namespace quillane {

class LineView;
struct CardServices;
struct LineServices;

// Hands the note player to the line and its cards: the line stops a take whose note goes,
// the cards play and seek takes and fill their waves as playback runs.
class VoicePlayback {
public:
    static void install(LineServices& services);
    static void install(CardServices& services, LineView* view);
};

} // namespace quillane
