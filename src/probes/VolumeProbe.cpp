#include "probes/VolumeProbe.h"

namespace quillane {

// The volume probe is not part of this build yet.
std::optional<QString> VolumeProbe::run() {
    return std::nullopt;
}

} // namespace quillane
