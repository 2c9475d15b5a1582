/*
 * Forwards each settings call to a function looked up by name in one shared module. Where the
 * lookup gives nothing, readers answer with no value and the calls that report success answer
 * false.
 */
#include "platform/ScreenshotSettings.h"

#include "platform/LoadedModule.h"

namespace quillane {

namespace {

LoadedModule& gsettingsModule() {
    static LoadedModule gsettings(QStringLiteral("libquillane_gsettings.so"),
                                  QStringLiteral(QUILLANE_GSETTINGS_MODULE));
    return gsettings;
}


using Folder = std::optional<QString>();

} // namespace

bool ScreenshotSettings::isAvailable() {
    // The type given here must match the function in the module, since a name alone carries no
    // signature to check.
    auto* available = gsettingsModule().function<bool()>("quillane_screenshot_available");
    return available && available();
}

std::optional<QString> ScreenshotSettings::folder() {
    auto* read = gsettingsModule().function<Folder>("quillane_screenshot_folder");
    return read ? read() : std::nullopt;
}

std::optional<QString> ScreenshotSettings::userFolder() {
    auto* read = gsettingsModule().function<Folder>("quillane_screenshot_user_folder");
    return read ? read() : std::nullopt;
}

bool ScreenshotSettings::setFolder(const QString& value) {
    auto* write = gsettingsModule().function<bool(const QString&)>("quillane_screenshot_set_folder");
    return write && write(value);
}

bool ScreenshotSettings::resetFolder() {
    auto* reset = gsettingsModule().function<bool()>("quillane_screenshot_reset_folder");
    return reset && reset();
}

void ScreenshotSettings::sync() {
    // Nothing was written through a module never opened.
    if (!gsettingsModule().isLoaded())
        return;
    // The loaded check comes first because looking up a function is what opens the module, and a
    // flush alone should not do that.
    if (auto* flush = gsettingsModule().function<void()>("quillane_screenshot_sync"))
        flush();
}

} // namespace quillane
