#include "platform/FreedMemory.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quillane {

void FreedMemory::keepLargeBlocksApart() {
#if defined(__GLIBC__)
    // Setting it at all also stops glibc from raising it as large blocks are freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void FreedMemory::giveBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace quillane
