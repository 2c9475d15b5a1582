#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Self-test of window privacy: whether marked windows stay out of screen grabs with the
// setting on and off (report lines begin "privacy ").
// Answers its report, or none while this build carries no such probe.
class PrivacyProbe {
public:
    static std::optional<QString> run();
};

} // namespace quillane
