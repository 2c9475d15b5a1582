#include "probes/CaptureSelfTest.h"

namespace quillane {

// Screen capture is not part of this build yet.

std::optional<QString> CaptureSelfTest::run() {
    return std::nullopt;
}

std::optional<QString> CaptureSelfTest::render(const PreviewOptions&) {
    return std::nullopt;
}

} // namespace quillane
