/*
 * Forwards each preview request to the renderer that draws it and answers true whatever the
 * renderer reports. The settings and zoom renderers hand back report lines that are printed here,
 * while the editor harness prints its own.
 */
#include "probes/EditorPreview.h"

#include "probes/EditorPreviewHarness.h"
#include "probes/SettingsRenderer.h"
#include "probes/ZoomRenderer.h"

#include <cstdio>

namespace quillane {

bool EditorPreview::render(const QString& picture, const QString& to, QSizeF size) {
    EditorPreviewHarness::run(picture, to, size);
    return true;
}

bool EditorPreview::renderSettings(const QString& to, const std::optional<QString>& page) {
    // The environment adds what the arguments lack: the dark look and, when its variable is set, a
    // flip; otherwise that optional stays empty.
    SettingsRenderer::Request request{to, page, std::nullopt, qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_DARK")};
    if (qEnvironmentVariableIsSet("QUILLANE_SETTINGS_FLIP"))
        request.flip = qEnvironmentVariable("QUILLANE_SETTINGS_FLIP");
    for (const QString& line : SettingsRenderer::render(request))
        std::printf("%s\n", qPrintable(line));
    // A piped stdout is block buffered, so the lines are pushed out before returning.
    std::fflush(stdout);
    return true;
}

bool EditorPreview::renderZoom(const QString& to, QSizeF size, bool pinned, bool dark, bool hovering,
                               double opacity) {
    ZoomRenderer::Request request{to, size, pinned, dark, hovering, opacity, std::nullopt};
    if (qEnvironmentVariableIsSet("QUILLANE_ZOOM_IMAGE"))
        request.image = qEnvironmentVariable("QUILLANE_ZOOM_IMAGE");
    for (const QString& line : ZoomRenderer::render(request))
        std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    return true;
}

} // namespace quillane
