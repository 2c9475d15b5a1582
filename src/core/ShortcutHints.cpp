#include "core/ShortcutHints.h"

#include "platform/Defaults.h"

#include <QVariant>

namespace quillane {

bool ShortcutHints::isEnabled() {
    const QVariant stored = Defaults::shared().value(key);
    return stored.typeId() == QMetaType::Bool ? stored.toBool() : true;
}

} // namespace quillane
