#include "probes/InPlaceProbe.h"

namespace quillane {

// In-place translation is not part of this build yet.
std::optional<QString> InPlaceProbe::run(const QString&, const QString&) {
    return std::nullopt;
}

} // namespace quillane
