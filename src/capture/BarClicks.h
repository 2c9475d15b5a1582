#pragma once

#include <QPointF>
#include <QString>
#include <optional>

namespace quillane {

class OverlayView;

// What a press on the capture toolbar or its open menu does, and the toolbar's tool tips.
// Points are view points, y-up. Actions that end or restart a capture run on a later turn.
class BarClicks {
public:
    // True when the toolbar took the press.
    static bool takeClick(OverlayView& surface, QPointF point);
    // The tool tip at a point, if any.
    static std::optional<QString> chipName(const OverlayView& surface, QPointF point);
    // "Capture text: bar press at …" for a press on a result's toolbar.
    static QString pressLine(const OverlayView& surface, QPointF point);
};

} // namespace quillane
