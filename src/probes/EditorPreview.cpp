#include "probes/EditorPreview.h"

namespace quillane {

// The image editor and the settings window are not part of this build yet.

bool EditorPreview::render(const QString&, const QString&, QSizeF) {
    return false;
}

bool EditorPreview::renderSettings(const QString&, const std::optional<QString>&) {
    return false;
}

bool EditorPreview::renderZoom(const QString&, QSizeF, bool, bool, bool, double) {
    return false;
}

} // namespace quillane
