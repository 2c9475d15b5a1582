/*
 * Decides which of the program's windows a grab leaves out. The setting is read from Defaults at
 * each question, while a window's own type rides on the window as a dynamic property, so no list
 * here can go stale. sharingType() looks at the own type first and at the setting second, and
 * windowsLeftOutOfCapture() filters the visible windows by it.
 */
#include "app/WindowPrivacy.h"

#include "app/SettingsSupport.h"
#include "platform/Defaults.h"

#include <QApplication>
#include <QWidget>

namespace quillane {

bool WindowPrivacy::isHidden() {
    return Defaults::shared().boolValue(hideFromScreenCaptureKey, false);
}

void WindowPrivacy::set(bool hidden) {
    SettingsSupport::storeAnswer(hideFromScreenCaptureKey, hidden);
}

// By class name, so that the windows of the notes and line-view libraries are known here
// without this library reaching into them.
bool WindowPrivacy::isKeptOutKind(const QWidget* window) {
    // inherits() compares full meta-object names, namespace included, and matches subclasses too;
    // a class renamed elsewhere must be renamed here.
    static const char* const kinds[] = {"quillane::LinePanel", "quillane::NoteWindow",
                                        "quillane::ZoomWindow", "quillane::SearchWindow"};
    for (const char* kind : kinds)
        if (window->inherits(kind))
            return true;
    return false;
}

namespace {
const char* const ownTypeProperty = "quillane.sharingType";
}

void WindowPrivacy::setSharingType(QWidget* window, SharingType type) {
    window->setProperty(ownTypeProperty, int(type));
}

WindowPrivacy::SharingType WindowPrivacy::sharingType(const QWidget* window) {
    if (!window)
        return normal();
    // A window given readOnly stays readable even while the setting hides its kind.
    if (const QVariant own = window->property(ownTypeProperty); own.isValid())
        return SharingType(own.toInt());
    if (isKeptOutKind(window) && isHidden())
        return SharingType::none;
    return normal();
}

QList<QWidget*> WindowPrivacy::windowsLeftOutOfCapture(bool excludingThisApp) {
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (excludingThisApp || sharingType(window) == SharingType::none)
            windows.append(window);
    }
    return windows;
}

} // namespace quillane
