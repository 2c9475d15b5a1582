#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Self-test of the notes' rules that values alone decide: voice keeping through coding and
// editing, the wave bars, playback gain, the strip's track, the tint filter and the pill's
// depth. 31 lines, each "ok" or "WRONG" with what was seen; no window, no sound, no file.
class NoteRecordingSelfTest {
public:
    static std::optional<QString> run();
};

} // namespace quillane
