/*
 * Reads and writes one stored switch, announcing its key after the write, so a listener that reads
 * it gets the new value.
 */
#include "intake/FormatCopy.h"

#include "platform/Defaults.h"
#include "core/SettingsAnswerNotifier.h"

namespace quillane {

bool FormatCopy::isEnabled() { return Defaults::shared().boolValue(key, false); }

void FormatCopy::setEnabled(bool enabled) {
    if (enabled == isEnabled())
        return;
    Defaults::shared().set(key, enabled);
    emit SettingsAnswerNotifier::shared().settingsAnswerChanged(key);
}

} // namespace quillane
