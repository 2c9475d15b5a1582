/*
 * Hands out one notifier, made on first use and then shared.
 */
#include "core/ShortcutHintsNotifier.h"

namespace quillane {

ShortcutHintsNotifier& ShortcutHintsNotifier::shared() {
    static ShortcutHintsNotifier notifier;
    return notifier;
}

} // namespace quillane
