#pragma once

#include "probes/CapturePreviewRenderer.h"

namespace quillane {

// The capture preview's options, read from QUILLANE_CAPTURE_* and QUILLANE_APPEARANCE. A
// switch is on when its variable is present; a number that does not parse is absent.
// QUILLANE_CAPTURE_SHORT and its companions are the preview's own to read.
class CapturePreviewVariables {
public:
    static CapturePreviewRenderer::Options read();

    // "x,y": split at commas (empty pieces dropped, none trimmed); the pieces that are numbers
    // make the point when there are exactly two of them.
    static std::optional<QPointF> parsePoint(const QString& text);
    // "language" and "presentation" stay; anything else opens the ratio panel.
    static QString panelName(const QString& value);
    // The note to show: "1" stands for the scroll-too-fast note, in the current language.
    static QString noteText(const QString& value);
};

} // namespace quillane
