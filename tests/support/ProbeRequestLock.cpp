#include "support/ProbeRequestLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quillane::test {

namespace {

enum class Hold { none, shared, exclusive };

Hold held = Hold::none;

int openLockFile(const char* path) {
    return ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

int requestsLock() {
    static const int fd = openLockFile("/tmp/quillane-probe-requests.lock");
    return fd;
}

int turnstile() {
    static const int fd = openLockFile("/tmp/quillane-probe-requests.turnstile.lock");
    return fd;
}

// Waits for the lock; a wait cut short by a signal is taken up again.
void lock(int fd, int operation) {
    while (fd >= 0 && ::flock(fd, operation) != 0 && errno == EINTR) {
    }
}

} // namespace

void ProbeRequestLock::shareForThisProcess() {
    if (held != Hold::none)
        return;
    lock(turnstile(), LOCK_EX);
    lock(requestsLock(), LOCK_SH);
    lock(turnstile(), LOCK_UN);
    held = Hold::shared;
}

void ProbeRequestLock::takeForThisProcess() {
    if (held == Hold::exclusive)
        return;
    // Two readers turning writers at once must not wait on each other's shared hold.
    lock(requestsLock(), LOCK_UN);
    lock(turnstile(), LOCK_EX);
    lock(requestsLock(), LOCK_EX);
    lock(turnstile(), LOCK_UN);
    held = Hold::exclusive;
}

} // namespace quillane::test
