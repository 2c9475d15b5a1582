#include "probes/TranslateAPIProbe.h"

namespace quillane {

// Remote translation is not part of this build yet.
std::optional<QString> TranslateAPIProbe::run(const std::optional<QString>&, bool) {
    return std::nullopt;
}

} // namespace quillane
