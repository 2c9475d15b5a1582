#pragma once

#include "core/Origin.h"
#include "core/Payload.h"

#include <QPointF>
#include <QStringList>
#include <optional>

namespace quillane {

// What the zoom preview shows of a card; made afresh at every presentation and refresh.
struct ZoomPreview {
    Payload payload;
    Origin origin;
    // The point the preview hangs under, upwards (UpwardCoordinates).
    QPointF anchor;
    std::optional<QStringList> qrcodes;
};

} // namespace quillane
