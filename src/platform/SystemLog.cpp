#include "platform/SystemLog.h"

namespace quillane {

Q_LOGGING_CATEGORY(lineLog, "app.quillane.Quillane.line")
Q_LOGGING_CATEGORY(lineDebugLog, "app.quillane.Quillane.line.trace", QtWarningMsg)

} // namespace quillane
