#pragma once

#include "capture/PickableWindow.h"

#include <QRectF>
#include <variant>

namespace quillane {

// What the overlay's Edit hands over: a picked window, or a region in y-up global points.
using CaptureTarget = std::variant<PickableWindow, QRectF>;

} // namespace quillane
