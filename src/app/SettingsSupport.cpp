/*
 * Compares, stores, then announces, in that order, so a listener that reads the setting back gets
 * the new value.
 */
#include "app/SettingsSupport.h"

#include "platform/Defaults.h"
#include "core/SettingsAnswerNotifier.h"

namespace quillane {

bool SettingsSupport::storeAnswer(const QString& key, bool value, bool missingMeans) {
    Defaults& defaults = Defaults::shared();
    // A missing key with `missingMeans` true and `value` true counts as unchanged: nothing is
    // written.
    if (defaults.boolValue(key, missingMeans) == value)
        return false;
    defaults.set(key, value);
    emit SettingsAnswerNotifier::shared().settingsAnswerChanged(key);
    return true;
}

} // namespace quillane
