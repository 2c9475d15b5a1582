#pragma once

#include <QString>
#include <optional>

namespace quillane {

// The diagnostics text the user can export and send: the system, the whole text log and the
// newest crash report, under fixed Chinese headings.
class Diagnostics {
public:
    static constexpr qsizetype crashReportCharacterLimit = 300'000;

    static QString text();

    // The beginning of the newest "Quillane-*.ips" report in the crash-report folder; empty
    // text when that report cannot be read; nothing when there is no report.
    static std::optional<QString> latestCrashReportText();
    static std::optional<QString> latestCrashReportText(const QString& folder);

    // Writes text() to `path` atomically; false with the reason in `error` when it cannot.
    static bool exportPackage(const QString& path, QString* error = nullptr);

private:
    static std::optional<QString> newestReportPath(const QString& folder);
    static QString systemVersion();
};

} // namespace quillane
