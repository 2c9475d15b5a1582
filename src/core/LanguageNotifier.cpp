/*
 * Holds the process's one shared notifier, built on first use.
 */
#include "core/LanguageNotifier.h"

namespace quillane {

LanguageNotifier& LanguageNotifier::shared() {
    static LanguageNotifier notifier;
    return notifier;
}

} // namespace quillane
