#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quillane {

// The developer harnesses that run instead of the application when a QUILLANE_* variable (or
// a request file) asks for one, checked in a fixed order. The first trigger present decides:
// its harness runs and the process ends with status 0; a harness this build does not carry
// yet leaves the start-up to go on.
class HarnessDispatch {
public:
    static inline const QString micRequestFile = QStringLiteral("/tmp/quillane-mic-probe.request");
    static inline const QString recRequestFile = QStringLiteral("/tmp/quillane-rec-probe.request");

    // The rows before the application object exists (the window renderers).
    static void runBeforeApplication();
    // The rows after it.
    static void runWithApplication();

    // The trigger (a variable's name or a request file's path) of the first row present.
    static std::optional<QString> firstPresentTrigger();

    // Writes the report atomically to the path the variable holds (a failure is ignored),
    // prints it with a line feed and ends the process with status 0.
    [[noreturn]] static void finishWithReport(const char* variable, const QString& report);

private:
    struct Row {
        QString trigger;
        std::function<bool()> present;
        // None while this build does not carry the harness.
        std::function<void()> harness;
    };
    static QList<Row> rowsBeforeApplication();
    static QList<Row> rowsWithApplication();
    static void run(const QList<Row>& rows);
    static bool recordingProbeRequested();
    static void runMenuProbe();
};

} // namespace quillane
