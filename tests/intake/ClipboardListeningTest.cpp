// The watcher listens for the clipboard's changes instead of polling: it keeps no timer, the
// clipboard's thread sleeps while nobody copies, a change already looked at costs nothing, and
// copies made in quick succession by another program each become a card.
#include "intake/ClipboardWatcher.h"
#include "platform/Pasteboard.h"
#include "support/X11Peer.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

TEST(ClipboardListening, AChangeAlreadyLookedAtCostsNoAllocation) {
    ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
    test::X11Lock lock;
    int hung = 0;
    ClipboardWatcher watcher([&](const Payload&, const Origin&, const std::optional<RichText>&) {
        ++hung;
    });
    ClipboardContents seen;
    seen.count = Pasteboard::general().changeCount(); // what was there when the watcher was made

    EXPECT_EQ(allocationsDuring([&] {
                  for (int i = 0; i < 1000; ++i)
                      watcher.check(seen);
              }),
              0);

    // The same measurement does see a look at something new.
    ClipboardContents newer;
    newer.count = seen.count + 1;
    newer.hasOwner = true;
    EXPECT_GT(allocationsDuring([&] { watcher.check(newer); }), 0);
    EXPECT_EQ(hung, 0);
}

// The thread that reads the clipboard sleeps until the X server has something to say.
TEST(ClipboardListening, TheClipboardThreadSleepsWhileNobodyCopies) {
    ASSERT_NO_FATAL_FAILURE(test::requireDisplay());
    test::X11Lock lock;
    ASSERT_TRUE(Pasteboard::general().isWatching());
    ClipboardWatcher watcher([](const Payload&, const Origin&, const std::optional<RichText>&) {});
    watcher.start();
    const auto wakeUps = []() -> std::optional<long> {
        for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
            if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "quillane-clip")
                continue;
            QFile status(QStringLiteral("/proc/self/task/%1/status").arg(task));
            if (!status.open(QIODevice::ReadOnly))
                return std::nullopt;
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("voluntary_ctxt_switches:"))
                    return line.mid(24).trimmed().toLong();
        }
        return std::nullopt;
    };
    test::waitUntil([] { return false; }, 200);
    const std::optional<long> before = wakeUps();
    ASSERT_TRUE(before) << "the clipboard's thread is named quillane-clip";
    test::waitUntil([] { return false; }, 1500);
    EXPECT_EQ(wakeUps(), before);
}

// Each copy follows the last as soon as that one was hung, and never sooner than a tenth of a
// second: a copy replaced before its owner could answer is rightly gone, and a loaded machine
// may keep the reading thread waiting that long.
TEST(ClipboardListening, QuickCopiesAreEachHungWithoutATimer) {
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
        QElapsedTimer paced;
        paced.start();
        EXPECT_TRUE(test::waitUntil([&] { return hung.size() >= copied.size(); }, 3000));
        test::waitUntil([] { return false; }, std::max(0, 100 - int(paced.elapsed())));
        EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(&watcher).isEmpty());
    }
    EXPECT_EQ(hung, copied);

    // Stopped, it hears nothing.
    watcher.stop();
    ASSERT_TRUE(peer.ownClipboard({{"UTF8_STRING", "while stopped"}}));
    test::waitUntil([] { return false; }, 300);
    EXPECT_EQ(hung, copied);
}
