/*
 * Carries settings over from a former file into the current ones, with a marker key in the current
 * settings keeping the copy from running twice.
 */
#include "app/SettingsMigration.h"

#include "platform/AppPaths.h"
#include "platform/Defaults.h"

namespace quillane {

QString SettingsMigration::formerFilePath() {
    return AppPaths::configFolder() + QLatin1Char('/') + formerDomain + QStringLiteral(".conf");
}

void SettingsMigration::migrateSettingsToNewIdentity() {
    migrate(bundleIdentifier, Defaults::shared(), formerFilePath());
}

void SettingsMigration::migrate(const std::optional<QString>& runningIdentifier, Defaults& current,
                                const QString& formerPath) {
    if (!runningIdentifier || *runningIdentifier != bundleIdentifier)
        return;
    if (current.boolValue(migratedKey, false))
        return;
    const Defaults former(formerPath);
    for (const QString& key : former.keys())
        if (key != migratedKey)
            current.set(key, former.value(key));
    // Set after the copy, and even when there was nothing to copy. A run that stops before this
    // line leaves the marker unset, so the next start copies again.
    current.set(migratedKey, true);
    current.sync();
}

} // namespace quillane
