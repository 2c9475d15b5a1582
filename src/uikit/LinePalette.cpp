/*
 * Picks one of two fixed colours by appearance; the fourth number is the opacity out of 255, so
 * 217 is about 85 % and 153 is 60 %.
 */
#include "uikit/LinePalette.h"

namespace quillane {

QColor LinePalette::primary(bool dark) {
    return dark ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217);
}

QColor LinePalette::secondary(bool dark) {
    return dark ? QColor(235, 235, 245, 153) : QColor(60, 60, 67, 153);
}

QColor LinePalette::ultraThinMaterial(bool dark) {
    return dark ? QColor(44, 44, 46, 184) : QColor(248, 248, 248, 184);
}

// About 88 % opaque, against 72 % for the thin material.
QColor LinePalette::regularMaterial(bool dark) {
    return dark ? QColor(36, 36, 38, 224) : QColor(242, 242, 242, 224);
}

} // namespace quillane
