#pragma once

#include <QString>
#include <optional>

namespace quillane {

// Diagnoses the microphone permission (lines begin "mic probe: ").
class MicrophoneProbe {
public:
    // The report, or none while this build carries no such probe.
    static std::optional<QString> run();
    // Asks for microphone access, waits at most 150 s for the answer and appends the outcome
    // to the report at `reportPath`. Only asked after run() gave a report.
    static void ask(const QString& reportPath);
};

} // namespace quillane
