/*
 * Hands out one notifier, made on first use and then shared.
 */
#include "core/SettingsAnswerNotifier.h"

namespace quillane {

SettingsAnswerNotifier& SettingsAnswerNotifier::shared() {
    static SettingsAnswerNotifier notifier;
    return notifier;
}

} // namespace quillane
