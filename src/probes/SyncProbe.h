#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Self-test of the export-scope options and their rules ("sync probe:", then PASS and
// FAIL lines).
// Answers its report, or none while this build carries no such probe.
class SyncProbe {
public:
    static std::optional<QString> run();
};

} // namespace quillane
