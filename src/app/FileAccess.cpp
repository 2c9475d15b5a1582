#include "app/FileAccess.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane {

namespace {

// Opens read-only and closes at once. O_NONBLOCK in case the path was swapped for a FIFO
// since it was looked at; the descriptor is checked to still be what was expected.
bool opensAs(const QByteArray& path, int flags, mode_t expectedType) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | flags);
    if (fd < 0)
        return false;
    struct stat opened {};
    const bool same = ::fstat(fd, &opened) == 0 && (opened.st_mode & S_IFMT) == expectedType;
    ::close(fd);
    return same;
}

} // namespace

std::optional<QUrl> FileAccess::firstBlocked(const QList<QUrl>& urls) {
    for (const QUrl& url : urls)
        if (!canOpen(url))
            return url;
    return std::nullopt;
}

bool FileAccess::canOpen(const QUrl& url) {
    if (!url.isLocalFile())
        return false;
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    if (path.isEmpty())
        return false;
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return false;
    if (S_ISDIR(info.st_mode))
        return opensAs(path, O_DIRECTORY, S_IFDIR);
    if (S_ISREG(info.st_mode))
        return opensAs(path, 0, S_IFREG);
    return false;
}

void FileAccess::openSettings() {}

} // namespace quillane
