#pragma once

#include <QString>
#include <optional>

namespace quillane {

// The desktop screenshot tool's save folder: GNOME Screenshot's GSettings key
// "auto-save-directory" in the schema "org.gnome.gnome-screenshot" (a path or a file URI;
// empty means the tool's own default). GSettings aborts the process on a missing schema or
// key, so every call first checks that both are installed; where they are not, readers get
// nothing and writers do nothing and answer false. GIO lives in a module of ours
// (`libquillane_gsettings.so`) opened with the first call.
class ScreenshotSettings {
public:
    static constexpr const char* schemaId = "org.gnome.gnome-screenshot";
    static constexpr const char* folderKey = "auto-save-directory";

    // Whether the schema with its folder key is installed.
    static bool isAvailable();

    // The value in effect (the user's own, else the default); none when unavailable.
    static std::optional<QString> folder();
    // The user's own value; none when the key is at its default or unavailable.
    static std::optional<QString> userFolder();

    // Sets the user's value; false when unavailable or the key is locked.
    static bool setFolder(const QString& value);
    // Removes the user's value so that the tool's default comes back.
    static bool resetFolder();

    // Writes pending changes through to the settings backend.
    static void sync();
};

} // namespace quillane
