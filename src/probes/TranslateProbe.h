#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Self-test of on-device translation; waits at most 30 s for its answer (first line
// "translate probe:").
// Answers its report, or none while this build carries no such probe.
class TranslateProbe {
public:
    static std::optional<QString> run();
};

} // namespace quillane
