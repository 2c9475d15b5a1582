#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

namespace quillane {

// What a rendered preview or a harness stands in with on an overlay where no capture runs,
// and what the overlay notes for a harness to read back. The user's overlay leaves it empty.
// Rectangles are y-up global points.
struct CapturePreview {
    // Words shown as if read, and their translation.
    std::optional<QString> previewReading;
    std::optional<QString> previewTranslation;
    // A window framed as if hovered, and an area as if drawn.
    std::optional<QRectF> previewHighlight;
    std::optional<QRectF> previewSelection;
    // A long capture's height readout in points, and its toolbar note.
    std::optional<qint64> previewLong;
    std::optional<QString> previewNote;

    // The view rectangles (y-up) the colour aim's last move asked to redraw.
    QList<QRectF> lastDirtyForTesting;
};

} // namespace quillane
