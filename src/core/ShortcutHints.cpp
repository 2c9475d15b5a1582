/*
 * Reads and stores one switch in the shared defaults, announcing a change only after the value is
 * stored.
 */
#include "core/ShortcutHints.h"

#include "core/ShortcutHintsNotifier.h"
#include "platform/Defaults.h"

#include <QVariant>

namespace quillane {

bool ShortcutHints::isEnabled() {
    const QVariant stored = Defaults::shared().value(key);
    return stored.typeId() == QMetaType::Bool ? stored.toBool() : true;
}

void ShortcutHints::setEnabled(bool on) {
    // Switching on with nothing stored writes nothing, as absent already reads as on.
    if (on == isEnabled())
        return;
    Defaults::shared().set(key, on);
    emit ShortcutHintsNotifier::shared().didChange();
}

} // namespace quillane
