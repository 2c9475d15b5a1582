#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Self-test of an export and import round trip (PASS and FAIL lines).
// Answers its report, or none while this build carries no such probe.
class TransferProbe {
public:
    static std::optional<QString> run();
};

} // namespace quillane
