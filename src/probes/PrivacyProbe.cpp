#include "probes/PrivacyProbe.h"

namespace quillane {

// Window privacy's self-test is not part of this build yet.
std::optional<QString> PrivacyProbe::run() {
    return std::nullopt;
}

} // namespace quillane
