#include "probes/NoteRecordingSelfTest.h"

namespace quillane {

// The note recording self-test is not part of this build yet.
std::optional<QString> NoteRecordingSelfTest::run() {
    return std::nullopt;
}

} // namespace quillane
