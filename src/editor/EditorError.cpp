/*
 * Joins a translated phrase and the path's last component into the message for a failed write.
 */
#include "editor/EditorError.h"

#include "core/Localization.h"

#include <QFileInfo>

namespace quillane {

QString EditorError::description() const {
    return Localization::string(QStringLiteral("Could not write")) + u' ' + QFileInfo(path).fileName();
}

} // namespace quillane
