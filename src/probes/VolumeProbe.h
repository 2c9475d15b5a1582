#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Measures recorded and boosted file levels and playback (lines begin "volume probe: ").
// Answers its report, or none while this build carries no such probe.
class VolumeProbe {
public:
    static std::optional<QString> run();
};

} // namespace quillane
