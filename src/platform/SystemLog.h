#pragma once

#include <QLoggingCategory>

namespace quillane {

// The app's one logger for failures and a few traces ("app.quillane.Quillane", "line").
// Failures go out at warning level (Qt's nearest to an error that does not abort).
Q_DECLARE_LOGGING_CATEGORY(lineLog)

} // namespace quillane
