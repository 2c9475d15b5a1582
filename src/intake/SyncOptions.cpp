#include "intake/SyncOptions.h"

#include "intake/SyncRules.h"
#include "platform/Defaults.h"
#include "platform/NotificationBus.h"

namespace quillane {

QString SyncOptions::key(SyncOption option) {
    return keyPrefix + SyncOptionNames::rawValue(option);
}

SyncScope SyncOptions::enabled() {
    const Defaults& defaults = Defaults::shared();
    SyncScope scope;
    for (SyncOption option : SyncOptionNames::allCases()) {
        const QVariant stored = defaults.value(key(option));
        const bool storedOff = stored.typeId() == QMetaType::Bool && !stored.toBool();
        if (!storedOff)
            scope.insert(option);
    }
    return SyncRules::resolving(scope);
}

void SyncOptions::set(SyncOption option, bool on) {
    Defaults& defaults = Defaults::shared();
    defaults.set(key(option), on);
    if (option == SyncOption::notes && !on)
        defaults.set(key(SyncOption::noteRecordings), false);
    NotificationBus::shared().post(QStringLiteral("app.quillane.settingsAnswerChanged"),
                                   key(option));
}

} // namespace quillane
