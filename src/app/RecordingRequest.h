#pragma once

#include <QString>
#include <optional>

namespace quillane {

// A request for the recording probe: the report's path from QUILLANE_REC_PROBE when that is
// defined (the request file is then not read), otherwise the request file's first non-empty
// line, blanks and all. An empty path is no request. The mode file chooses the probe.
struct RecordingRequest {
    static inline const QString file = QStringLiteral("/tmp/quillane-rec-probe.request");
    static inline const QString modeFile = QStringLiteral("/tmp/quillane-rec-mode");
    static constexpr const char* variable = "QUILLANE_REC_PROBE";

    QString trigger; // the variable's name or the request file's path
    QString reportPath;

    static std::optional<RecordingRequest> find();
    // Whether the mode file asks for the concurrency probe rather than the plain one.
    static bool wantsConcurrency();
};

} // namespace quillane
