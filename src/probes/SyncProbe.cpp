#include "probes/SyncProbe.h"

namespace quillane {

// The export-scope self-test is not part of this build yet.
std::optional<QString> SyncProbe::run() {
    return std::nullopt;
}

} // namespace quillane
