#pragma once

#include <QPointF>
#include <QString>
#include <optional>

namespace quillane {

class OverlayControls;
class OverlayModel;

// What a press on the capture toolbar or its open menu does, and the toolbar's tool tips.
// Points are view points, y-up. Actions that end or restart a capture run on a later turn.
class BarClicks {
public:
    // True when the toolbar took the press.
    static bool takeClick(OverlayControls& surface, QPointF point);
    // The tool tip at a point, if any.
    static std::optional<QString> chipName(const OverlayModel& surface, QPointF point);
    // "Capture text: bar press at …" for a press on a result's toolbar.
    static QString pressLine(const OverlayModel& surface, QPointF point);
};

} // namespace quillane
