#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Self-tests of recording and playback on the real sound server. Each answers its report.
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

    // "<bytes> bytes, duration=<seconds>s" of an audio file (-1 s when it will not open).
    static QString describe(const QString& path);
};

} // namespace quillane
