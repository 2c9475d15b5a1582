/*
 * Turns process signals into Qt signals through one pipe and one flag that the whole process
 * shares. install() makes the pipe before it sets the handlers, so a handler has an end to write
 * to. The destructor puts the default actions back.
 */
#include "app/TerminationSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quillane {

namespace {

// The end of the session (logout, a closed terminal) sends SIGHUP.
constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};

// One pair for the process: [0] read by the event loop, [1] written by the handler.
int pipeEnds[2] = {-1, -1};

// Set by the handler and never cleared; its type is one that a signal handler may write.
volatile std::sig_atomic_t arrivedFlag = 0;

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}

TerminationSignals::~TerminationSignals() {
    for (int signalNumber : handledSignals)
        std::signal(signalNumber, SIG_DFL);
}

bool TerminationSignals::arrived() { return arrivedFlag != 0; }

void TerminationSignals::handle(int signalNumber) {
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    arrivedFlag = 1;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

bool TerminationSignals::install() {
    if (notifier_)
        return true;
    // Non-blocking at both ends: a full pipe cannot stall the handler, and the loop in readPipe()
    // ends once the pipe is empty.
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action {};
    action.sa_handler = &TerminationSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : handledSignals)
        ::sigaction(signalNumber, &action, nullptr);
    return true;
}

void TerminationSignals::readPipe() {
    unsigned char byte = 0;
    while (::read(pipeEnds[0], &byte, 1) == 1)
        emit received(byte);
}

} // namespace quillane
