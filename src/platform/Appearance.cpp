#include "platform/Appearance.h"

#include <QGuiApplication>
#include <QPalette>

namespace quillane {

bool Appearance::isDark() {
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace quillane
