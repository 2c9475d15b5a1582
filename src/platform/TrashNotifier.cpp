/*
 * Holds the one notifier, made at the first call.
 */
#include "platform/TrashNotifier.h"

namespace quillane {

TrashNotifier& TrashNotifier::shared() {
    static TrashNotifier notifier;
    return notifier;
}

} // namespace quillane
