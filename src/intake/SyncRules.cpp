/*
 * Drops noteRecordings from its own copy of the scope when notes is missing.
 */
#include "intake/SyncRules.h"

namespace quillane {

SyncScope SyncRules::resolving(SyncScope scope) {
    if (!scope.contains(SyncOption::notes))
        scope.remove(SyncOption::noteRecordings);
    return scope;
}

} // namespace quillane
