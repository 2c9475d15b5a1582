#include "probes/TransferProbe.h"

namespace quillane {

// Export and import are not part of this build yet.
std::optional<QString> TransferProbe::run() {
    return std::nullopt;
}

} // namespace quillane
