#pragma once

#include <QSizeF>
#include <QString>
#include <optional>

namespace quillane {

// Renders windows into PNG files for a developer to look at: the image editor, the settings
// window and the zoom preview. Each renderer prints what it did itself. Each answers false
// while this build carries no such renderer.
class EditorPreview {
public:
    // Opens `picture` in an editor window of `size` points and draws it into the PNG `to`.
    static bool render(const QString& picture, const QString& to, QSizeF size);
    // Draws the settings window, on `page` when one is named, into the PNG `to`.
    static bool renderSettings(const QString& to, const std::optional<QString>& page);
    // Draws the zoom preview window into the PNG `to`, with its hit targets printed.
    static bool renderZoom(const QString& to, QSizeF size, bool pinned, bool dark, bool hovering,
                           double opacity);
};

} // namespace quillane
