#pragma once

#include <QLoggingCategory>

namespace quillane {

// The app's one logger for failures and a few traces ("app.quillane.Quillane", "line").
// Failures go out at warning level (Qt's nearest to an error that does not abort).
Q_DECLARE_LOGGING_CATEGORY(lineLog)
// Traces of the line's layout, many a minute while it moves: off unless asked for, with
// QT_LOGGING_RULES="app.quillane.Quillane.line.trace=true".
Q_DECLARE_LOGGING_CATEGORY(lineDebugLog)

class SystemLog {
public:
    // From now on every message reaches the log escaped as OutsideText::logged does: a file
    // or program name in it can neither start a line of its own nor turn the line around.
    // Installed once, before anything logs; later calls do nothing.
    static void escapeOutsideText();

    // Debugging that libraries print to Qt's default category (Qt Multimedia's FFmpeg engine
    // lists its codecs and hardware each time it plays a film) is left out of the program's
    // output; QT_LOGGING_RULES="default.debug=true" brings it back. The program's own traces
    // have categories of their own.
    static void leaveOutLibraryDebugging();
};

} // namespace quillane
