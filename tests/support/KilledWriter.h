#pragma once

// A writer killed in the middle of its work, as a kill -9 would leave it: the work runs in a
// child process whose file-size limit stops it with SIGXFSZ once it has written 64 KiB.

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillane::test {

// True when the work was killed before it could finish.
inline bool killedWhileWriting(const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit size{65536, 65536};
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::signal(SIGXFSZ, SIG_DFL);
        try {
            work();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

} // namespace quillane::test
