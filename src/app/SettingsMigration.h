#pragma once

#include <QString>
#include <optional>

namespace quillane {

class Defaults;

// Copies, once, the settings that the app kept under its former identifier into its current
// settings. The former settings are a file of the same format beside the current one.
class SettingsMigration {
public:
    static inline const QString bundleIdentifier = QStringLiteral("com.kestrova.quillane.app");
    static inline const QString formerDomain = QStringLiteral("com.kestrova.quillane");
    static inline const QString migratedKey = QStringLiteral("migratedFromBundleID");

    // $XDG_CONFIG_HOME/Quillane/com.kestrova.quillane.conf
    static QString formerFilePath();

    // The start-up step: this build's identifier, the shared settings, the former file.
    static void migrateSettingsToNewIdentity();

    // Copies every former key but the marker over the current settings and sets the marker,
    // unless the running identifier is not this app's or the marker is already set.
    static void migrate(const std::optional<QString>& runningIdentifier, Defaults& current,
                        const QString& formerPath);
};

} // namespace quillane
