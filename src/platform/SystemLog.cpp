#include "platform/SystemLog.h"

namespace quillane {

Q_LOGGING_CATEGORY(lineLog, "app.quillane.Quillane.line")

} // namespace quillane
