/*
 * Keeps each option's switch in the shared defaults and builds the scope from them, passing it
 * through SyncRules before handing it out.
 */
#include "intake/SyncOptions.h"

#include "intake/SyncRules.h"
#include "platform/Defaults.h"
#include "core/SettingsAnswerNotifier.h"

namespace quillane {

QString SyncOptions::key(SyncOption option) {
    return keyPrefix + SyncOptionNames::rawValue(option);
}

SyncScope SyncOptions::enabled() {
    const Defaults& defaults = Defaults::shared();
    SyncScope scope;
    for (SyncOption option : SyncOptionNames::allCases()) {
        const QVariant stored = defaults.value(key(option));
        // The type is checked first, so a missing value or a stored string "false" leaves the
        // option on.
        const bool storedOff = stored.typeId() == QMetaType::Bool && !stored.toBool();
        if (!storedOff)
            scope.insert(option);
    }
    return SyncRules::resolving(scope);
}

void SyncOptions::set(SyncOption option, bool on) {
    Defaults& defaults = Defaults::shared();
    defaults.set(key(option), on);
    // Switching notes on again does not bring recordings back: their stored false stays until set.
    if (option == SyncOption::notes && !on)
        defaults.set(key(SyncOption::noteRecordings), false);
    emit SettingsAnswerNotifier::shared().settingsAnswerChanged(key(option));
}

} // namespace quillane
