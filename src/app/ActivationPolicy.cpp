/*
 * Keeps the process alive without windows, and reports accessory status only while Qt's own quit
 * setting still agrees.
 */
#include "app/ActivationPolicy.h"

#include <QGuiApplication>

namespace quillane {

namespace {
bool accessory = false;
}

void ActivationPolicy::setAccessory() {
    QGuiApplication::setQuitOnLastWindowClosed(false);
    accessory = true;
}

bool ActivationPolicy::isAccessory() {
    return accessory && !QGuiApplication::quitOnLastWindowClosed();
}

} // namespace quillane
