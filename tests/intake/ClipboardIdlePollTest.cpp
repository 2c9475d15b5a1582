// The poll runs every 0.3 s for the life of the app: when nothing changed it must not
// allocate (and so cannot have asked the X server anything).
#include "intake/ClipboardWatcher.h"
#include "platform/Pasteboard.h"
#include "support/X11Peer.h"

#include <QMimeData>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

thread_local bool countingAllocations = false;
thread_local long allocations = 0;

void count() {
    if (countingAllocations)
        ++allocations;
}

} // namespace

// Qt's containers allocate with malloc, not operator new: count at malloc itself, handing
// the work on to the C library's own allocator.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);

void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}
void* calloc(std::size_t number, std::size_t size) {
    count();
    return __libc_calloc(number, size);
}
void* realloc(void* memory, std::size_t size) {
    count();
    return __libc_realloc(memory, size);
}
}

using namespace quillane;

namespace {

long allocationsDuring(const std::function<void()>& work) {
    allocations = 0;
    countingAllocations = true;
    work();
    countingAllocations = false;
    return allocations;
}

} // namespace

TEST(ClipboardIdlePoll, UnchangedClipboardCostsNoAllocation) {
    ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
    test::X11Lock lock;
    int hung = 0;
    ClipboardWatcher watcher([&](const Payload&, const Origin&, const std::optional<RichText>&) {
        ++hung;
    });
    watcher.check();

    EXPECT_EQ(allocationsDuring([&] {
                  for (int i = 0; i < 1000; ++i)
                      watcher.check();
              }),
              0);

    // The same measurement does see a poll that has something to look at.
    auto* item = new QMimeData;
    item->setText("a change");
    item->setData(ClipboardWatcher::ourWrite, "1");
    Pasteboard::general().write(item);
    EXPECT_GT(allocationsDuring([&] { watcher.check(); }), 0);
    EXPECT_EQ(hung, 0);
}
