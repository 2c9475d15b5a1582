#include "platform/FolderEvents.h"

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace quillane {

namespace {

// Entries coming and going, files finished or touched, and the folder itself going away.
// Plain writes (IN_MODIFY) are left out: a large file being written would wake the program
// for every block, and the watchers look again on their own while a file is still growing.
constexpr uint32_t watchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                   IN_ONLYDIR;

QString reason(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("the inotify watch limit is reached (fs.inotify.max_user_watches)");
    case EMFILE:
        return QStringLiteral(
            "the inotify instance limit is reached (fs.inotify.max_user_instances)");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace

FolderEvents::Opened FolderEvents::open(const QString& folder) {
    const int descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0)
        return {-1, reason(errno)};
    if (::inotify_add_watch(descriptor, QFile::encodeName(folder).constData(), watchedEvents) < 0) {
        const int error = errno;
        ::close(descriptor);
        return {-1, reason(error)};
    }
    return {descriptor, QString()};
}

void FolderEvents::discard(int descriptor) {
    if (descriptor >= 0)
        ::close(descriptor);
}

FolderEvents::FolderEvents(int descriptor, QObject* parent)
    : QObject(parent), descriptor_(descriptor),
      notifier_(new QSocketNotifier(descriptor, QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, &FolderEvents::drain);
}

FolderEvents::~FolderEvents() {
    notifier_->setEnabled(false);
    discard(descriptor_);
}

void FolderEvents::drain() {
    // What happened is not looked at: the watchers list the folder to learn it.
    alignas(inotify_event) char buffer[16 * 1024];
    while (true) {
        const ssize_t got = ::read(descriptor_, buffer, sizeof buffer);
        if (got > 0)
            continue;
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
    emit changed();
}

} // namespace quillane
