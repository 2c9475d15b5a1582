#pragma once

#include "intake/SyncOption.h"

namespace quillane {

// The one rule between the options: recordings travel only together with notes.
class SyncRules {
public:
    static SyncScope resolving(SyncScope scope);
};

} // namespace quillane
