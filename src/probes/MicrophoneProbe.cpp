#include "probes/MicrophoneProbe.h"

namespace quillane {

// The microphone probe is not part of this build yet: run() answers none, so nothing is asked.

std::optional<QString> MicrophoneProbe::run() {
    return std::nullopt;
}

void MicrophoneProbe::ask(const QString&) {}

} // namespace quillane
