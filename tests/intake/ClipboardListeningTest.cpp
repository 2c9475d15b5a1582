// The watcher listens for the clipboard's changes instead of polling: it keeps no timer, a
// look that finds nothing changed costs nothing, and copies made in quick succession by
// another program each become a card.
#include "intake/ClipboardWatcher.h"
#include "platform/Pasteboard.h"
#include "support/X11Peer.h"

#include <QAbstractEventDispatcher>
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

TEST(ClipboardListening, UnchangedClipboardCostsNoAllocation) {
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

TEST(ClipboardListening, CopiesATenthOfASecondApartAreEachHungWithoutATimer) {
    ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
    test::X11Lock lock;
    test::X11Peer peer;
    ASSERT_TRUE(peer.isConnected());
    QStringList hung;
    ClipboardWatcher watcher([&](const Payload& payload, const Origin&, const std::optional<RichText>&) {
        if (const Payload::Text* text = payload.asText())
            hung.append(text->text);
    });
    watcher.start();
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(&watcher).isEmpty())
        << "nothing may wake the program while nobody copies";

    QStringList copied;
    for (int i = 1; i <= 8; ++i) {
        copied.append(QStringLiteral("quick copy %1").arg(i));
        ASSERT_TRUE(peer.ownClipboard({{"UTF8_STRING", copied.last().toUtf8()}}));
        test::waitUntil([] { return false; }, 100);
    }
    EXPECT_TRUE(test::waitUntil([&] { return hung.size() >= copied.size(); }, 3000));
    EXPECT_EQ(hung, copied);

    // Stopped, it hears nothing.
    watcher.stop();
    ASSERT_TRUE(peer.ownClipboard({{"UTF8_STRING", "while stopped"}}));
    test::waitUntil([] { return false; }, 300);
    EXPECT_EQ(hung, copied);
}
