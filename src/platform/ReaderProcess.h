#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace quillane {

// One thread's reader: the program `quillane-reader`, started with the thread's first request
// and kept for the ones after, so its models load once. Each thread that reads has its own, as
// each reading thread had its own engine. A reader that dies answers its request with nothing,
// and the next request starts a new one.
class ReaderProcess {
public:
    ReaderProcess(const ReaderProcess&) = delete;
    ReaderProcess& operator=(const ReaderProcess&) = delete;
    ~ReaderProcess();

    // The calling thread's reader; ended when the thread ends.
    static ReaderProcess& ofThisThread();

    // Where the reader is found: beside the modules of an installed layout, beside the program,
    // else where the build put it.
    static QString programPath();

    // The reader's answer to one request; none when it could not be started or ended without
    // answering (it is then ended, and the next request starts another).
    std::optional<QByteArray> ask(const QByteArray& request);
    bool isRunning() const { return pid_ > 0; }
    // The reader's process id while it runs, else 0.
    pid_t pid() const { return pid_; }
    // Ends the reader, and everything it holds leaves memory with it.
    void end();

    // For quitting: every thread's reader ends the reading under way at its next word (and a
    // reader still at it a tenth of a second later is killed), and reads nothing more; no
    // reader starts after this.
    static void stopAll();

private:
    ReaderProcess() = default;
    bool start();

    pid_t pid_ = 0;
    int socket_ = -1;
};

} // namespace quillane
