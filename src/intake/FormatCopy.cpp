#include "intake/FormatCopy.h"

#include "platform/Defaults.h"
#include "platform/NotificationBus.h"

namespace quillane {

bool FormatCopy::isEnabled() { return Defaults::shared().boolValue(key, false); }

void FormatCopy::setEnabled(bool enabled) {
    if (enabled == isEnabled())
        return;
    Defaults::shared().set(key, enabled);
    NotificationBus::shared().post(QStringLiteral("app.quillane.settingsAnswerChanged"), key);
}

} // namespace quillane
