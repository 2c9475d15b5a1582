/*
 * Reads one stored setting when constructed and, when destroyed, writes it back or removes the key
 * if there was none, then syncs.
 */
#include "probes/KeptSetting.h"

#include "platform/Defaults.h"

namespace quillane {

KeptSetting::KeptSetting(const QString& key) : key_(key) {
    if (Defaults::shared().contains(key))
        value_ = Defaults::shared().value(key);
}

KeptSetting::~KeptSetting() {
    if (value_)
        Defaults::shared().set(key_, *value_);
    else
        Defaults::shared().remove(key_);
    Defaults::shared().sync();
}

} // namespace quillane
