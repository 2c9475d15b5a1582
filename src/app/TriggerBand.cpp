/*
 * Takes the band's height from the gap between a screen's full and available tops, and leaves the
 * test of what lies at a point to WindowStates.
 */
#include "app/TriggerBand.h"

#include "platform/WindowStates.h"

#include <QScreen>

namespace quillane {

int TriggerBand::bandHeight(const QRect& frame, const QRect& available) {
    // Tops of 0 and 32 give 32; equal tops give 0, so the fallback of 24 is used.
    const int height = available.top() - frame.top();
    return height < 1 ? fallbackHeight : height;
}

QRect TriggerBand::menuBar(const QRect& frame, const QRect& available) {
    return QRect(frame.left(), frame.top(), frame.width(), bandHeight(frame, available));
}

QRect TriggerBand::menuBar(const QScreen* screen) {
    return screen ? menuBar(screen->geometry(), screen->availableGeometry()) : QRect();
}

std::optional<QRect> TriggerBand::notch(const QScreen*) { return std::nullopt; }

bool TriggerBand::hasNotch() { return false; }

bool TriggerBand::isMenuBar(const QPoint& point) {
    return WindowStates::isTopPanelAt(point);
}

} // namespace quillane
