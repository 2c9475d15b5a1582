#include "platform/ReaderProcess.h"

#include "platform/LoadedModule.h"
#include "platform/ReaderChannel.h"
#include "platform/SystemLog.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillane {

namespace {

// The readers running, so that stopAll() can reach them; a reader leaves the set before it is
// reaped, so its process id is never signalled once another process may have it.
std::mutex runningMutex;
constexpr std::chrono::milliseconds quitGrace{100};
bool stopping = false; // once asked at quitting, no reader starts again
// Never destroyed: stopAll() may be called by the statics torn down at exit.
std::set<pid_t>& running() {
    static auto* pids = new std::set<pid_t>;
    return *pids;
}

// The reader's standard input and output are one end of the socket; it inherits no other
// descriptor of ours, and neither our signal mask nor our handlers.
bool spawnReader(const QByteArray& program, int readerEnd, pid_t& pid) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, readerEnd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, readerEnd, STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* const arguments[] = {const_cast<char*>(program.constData()), nullptr};
    const int failed =
        posix_spawn(&pid, program.constData(), &files, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (failed)
        qCWarning(lineLog, "The text reader %s could not be started: %s", program.constData(),
                  strerror(failed));
    return !failed;
}

} // namespace

ReaderProcess& ReaderProcess::ofThisThread() {
    thread_local ReaderProcess reader;
    return reader;
}

ReaderProcess::~ReaderProcess() {
    end();
}

QString ReaderProcess::programPath() {
    return LoadedModule::locate(QStringLiteral("quillane-reader"),
                                QStringLiteral(QUILLANE_READER_PROGRAM));
}

bool ReaderProcess::start() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    pid_t pid = 0;
    const std::lock_guard lock(runningMutex);
    const bool started = !stopping && spawnReader(QFile::encodeName(programPath()), ends[1], pid);
    ::close(ends[1]);
    if (!started) {
        ::close(ends[0]);
        return false;
    }
    pid_ = pid;
    socket_ = ends[0];
    running().insert(pid);
    return true;
}

std::optional<QByteArray> ReaderProcess::ask(const QByteArray& request) {
    // A reader that was already running may have died while it waited (the system short of
    // memory, say): a new one gets the request once more.
    const int tries = isRunning() ? 2 : 1;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (!isRunning() && !start())
            return std::nullopt;
        if (ReaderChannel::send(socket_, request))
            if (std::optional<QByteArray> answer = ReaderChannel::receive(socket_))
                return answer;
        qCWarning(lineLog, "The text reader ended without answering");
        end();
    }
    return std::nullopt;
}

void ReaderProcess::end() {
    if (!isRunning())
        return;
    {
        const std::lock_guard lock(runningMutex);
        running().erase(pid_);
    }
    // Between requests the reader only waits for the next one: nothing of it is lost.
    ::kill(pid_, SIGKILL);
    ::close(socket_);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
    socket_ = -1;
}

void ReaderProcess::stopAll() {
    {
        const std::lock_guard lock(runningMutex);
        stopping = true;
        for (const pid_t pid : running())
            ::kill(pid, SIGUSR1);
    }
    // A reading can spend a long while before its first word (the layout of a long capture):
    // what is still running a moment later is ended outright, its reading of no use by then.
    std::thread([] {
        std::this_thread::sleep_for(quitGrace);
        const std::lock_guard lock(runningMutex);
        for (const pid_t pid : running())
            ::kill(pid, SIGKILL);
    }).detach();
}

} // namespace quillane
