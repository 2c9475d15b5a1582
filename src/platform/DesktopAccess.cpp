/*
 * Answers from a trial grab and the current device list; without a primary screen, or on a
 * platform other than xcb, the screen counts as unreadable.
 */
#include "platform/DesktopAccess.h"

#include <QGuiApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPixmap>
#include <QScreen>

namespace quillane {

bool DesktopAccess::canReadScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || QGuiApplication::platformName() != QStringLiteral("xcb"))
        return false;
    return !screen->grabWindow(0, 0, 0, 1, 1).isNull();
}

bool DesktopAccess::hasAudioInput() {
    return !QMediaDevices::audioInputs().isEmpty();
}

} // namespace quillane
