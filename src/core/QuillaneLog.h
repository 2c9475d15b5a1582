#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace quillane {

// The app's text log: one time-stamped line per thing the app did or decided, appended to
// "logs/Quillane.log" in the data folder and rotated to "Quillane.old.log" once it grows past
// a megabyte. Writing never blocks the caller; the disk work runs on the serial queue
// "app.quillane.log".
class QuillaneLog {
public:
    static constexpr qint64 rotationLimit = 1'000'000;

    // Stamps the line now and appends it later on the log queue. Safe from any thread.
    static void write(const QString& text);

    // Blocks until every line queued so far has reached the file.
    static void flush();

    // The log folder, created (with its parents) when missing.
    static QString directoryURL();
    static QString currentLogPath();
    static QString previousLogPath();

    // The previous log's text followed directly by the current log's text.
    static QString allText();

    // The beginning of the newest crash report of this app, if there is one.
    static std::optional<QString> latestCrashReportText();

    // Writes the diagnostics text to `path` atomically; false with the reason in `error` when
    // the write fails.
    static bool exportPackage(const QString& path, QString* error = nullptr);

private:
    // "[MM-dd HH:mm:ss.SSS] text\n" with `text` escaped as OutsideText::logged does: a name
    // taken from outside can neither start a line of its own nor turn the line around.
    static QString formatLine(const QDateTime& when, const QString& text);
    static void append(const QByteArray& line);
    static void rotateIfNeeded();
};

} // namespace quillane
