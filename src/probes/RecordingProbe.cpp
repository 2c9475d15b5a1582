#include "probes/RecordingProbe.h"

namespace quillane {

// Note recording is not part of this build yet.

std::optional<QString> RecordingProbe::run() {
    return std::nullopt;
}
std::optional<QString> RecordingProbe::runConcurrency() {
    return std::nullopt;
}
std::optional<QString> RecordingProbe::runThroughRecorder() {
    return std::nullopt;
}
std::optional<QString> RecordingProbe::runPause() {
    return std::nullopt;
}
std::optional<QString> RecordingProbe::runPauseThroughRecorder() {
    return std::nullopt;
}
std::optional<QString> RecordingProbe::runSeek() {
    return std::nullopt;
}
std::optional<QString> RecordingProbe::runHit() {
    return std::nullopt;
}

} // namespace quillane
