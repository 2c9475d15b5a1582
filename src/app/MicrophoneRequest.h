#pragma once

#include <QString>
#include <optional>

namespace quillane {

// A request for the microphone probe, left as a file: the report's path on the first line
// (the default path when the file has no line or its first line is blank), and "ask" on
// any later line to have the probe ask for the microphone too.
struct MicrophoneRequest {
    static inline const QString file = QStringLiteral("/tmp/quillane-mic-probe.request");
    static inline const QString defaultReportPath = QStringLiteral("/tmp/mic-probe.txt");

    QString reportPath;
    bool ask = false;

    // The request file's request; none when the file does not count (RequestFile).
    static std::optional<MicrophoneRequest> read();
    static MicrophoneRequest parse(const QString& text);
};

} // namespace quillane
