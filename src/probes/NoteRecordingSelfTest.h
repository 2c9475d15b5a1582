#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Self-test of note coding, voice keeping, the wave bars, playback gain and card layout
// ("ok" and "WRONG" lines).
// Answers its report, or none while this build carries no such probe.
class NoteRecordingSelfTest {
public:
    static std::optional<QString> run();
};

} // namespace quillane
