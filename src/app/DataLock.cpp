/*
 * Takes an exclusive lock on a folder by opening the folder itself and retrying a non-blocking
 * flock until it succeeds, fails or runs out of time. The open descriptor carries the lock, so it
 * stays in the object until the destructor closes it.
 */
#include "app/DataLock.h"

#include "platform/AppPaths.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quillane {

DataLock::~DataLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

DataLock::Outcome DataLock::acquire(const QString& folder, int waitMs) {
    // A home that cannot be written has no folder to share: nothing can be written there by
    // this program or another.
    if (!AppPaths::makePrivateFolder(folder) && !QFile::exists(folder))
        return Outcome::held;
    fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = QStringLiteral("cannot open %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return Outcome::failed;
    }
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
            return Outcome::held;
        if (errno != EWOULDBLOCK) {
            error_ = QStringLiteral("cannot lock %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
            return Outcome::failed;
        }
        // Checked after a try, so a wait of 0 still tries once. With 120 ms, tries fall at about
        // 0, 50, 100 and 150 ms before giving up.
        if (deadline.hasExpired())
            return Outcome::heldByAnother;
        QThread::msleep(50);
    }
}

} // namespace quillane
