#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Self-tests of recording and playback (lines begin "rec probe: "). Each answers its report,
// or none while this build carries no such probe.
class RecordingProbe {
public:
    // A short take on a raw recorder: permission, timing, metering.
    static std::optional<QString> run();
    // The recorder driven from concurrent tasks.
    static std::optional<QString> runConcurrency();
    // A take through the note recorder.
    static std::optional<QString> runThroughRecorder();
    // Pause and resume on a raw recorder, pausing 1.2 s.
    static std::optional<QString> runPause();
    // Pause and resume through the note recorder.
    static std::optional<QString> runPauseThroughRecorder();
    // Playback seeks.
    static std::optional<QString> runSeek();
    // A press on a card's wave reaching the player.
    static std::optional<QString> runHit();
};

} // namespace quillane
