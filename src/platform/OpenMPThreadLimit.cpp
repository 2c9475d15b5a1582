#include "platform/OpenMPThreadLimit.h"

#include <cstdlib>
#include <unistd.h>

namespace quillane {

void OpenMPThreadLimit::ensureOne(char** argv) {
    if (std::getenv(variable))
        return;
    ::setenv(variable, "1", 0);
    ::execv("/proc/self/exe", argv);
    // Still here: the program runs on without the limit taking effect.
}

} // namespace quillane
