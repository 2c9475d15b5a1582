#pragma once

#include <QString>

namespace quillane {

// Writes a short report when the process dies of a fatal signal (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT): the signal, the time and a backtrace, into "CrashReports" in the data
// folder as "Quillane-<yyyy-MM-dd-HHmmss>-<pid>.ips". The process then dies of the same
// signal with its default action.
class CrashReporter {
public:
    static constexpr const char* reportPrefix = "Quillane-";
    static constexpr const char* reportExtension = "ips";

    // Prepares the folder and the report's file name and installs the handlers. Call once,
    // early in main; calling again prepares a fresh name. False when the folder cannot be made.
    static bool install();

    // "CrashReports" in the data folder.
    static QString reportsFolder();

    // The file the next crash of this process will be written to; empty before install().
    static QString pendingReportPath();
};

} // namespace quillane
