#include "app/SettingsSupport.h"

#include "platform/Defaults.h"
#include "platform/NotificationBus.h"

namespace quillane {

bool SettingsSupport::storeAnswer(const QString& key, bool value, bool missingMeans) {
    Defaults& defaults = Defaults::shared();
    if (defaults.boolValue(key, missingMeans) == value)
        return false;
    defaults.set(key, value);
    NotificationBus::shared().post(settingsAnswerChanged, key);
    return true;
}

} // namespace quillane
