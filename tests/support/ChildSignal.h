#pragma once

// A signal for a child the test started. QProcess gives 0 as the id of a child that has
// already ended, and kill(0, …) would signal the test's whole process group: ctest and the
// scripts that run it. A child that has ended is signalled no more.

#include <QProcess>
#include <signal.h>

namespace quillane::test {

// False when the child is no longer running (nothing is sent).
inline bool signalChild(const QProcess& child, int signalNumber) {
    const qint64 pid = child.processId();
    if (child.state() != QProcess::Running || pid <= 0)
        return false;
    return ::kill(pid_t(pid), signalNumber) == 0;
}

} // namespace quillane::test
