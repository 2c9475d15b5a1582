#include "probes/TranslateProbe.h"

namespace quillane {

// On-device translation is not part of this build yet.
std::optional<QString> TranslateProbe::run() {
    return std::nullopt;
}

} // namespace quillane
