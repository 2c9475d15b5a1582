/*
 * Reads the version from a string literal fixed at compile time.
 */
#include "settings/AppInfo.h"

namespace quillane {

QString AppInfo::version() {
    const QString built = QStringLiteral(QUILLANE_VERSION);
    return built.isEmpty() ? QStringLiteral("1.0") : built;
}

} // namespace quillane
