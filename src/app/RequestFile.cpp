#include "app/RequestFile.h"

#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane {

namespace {

bool counts(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

// At most `cap` bytes; when the file holds more, only the whole lines among them, and none
// when not even the first line ends within them. A stray large file at the request path must
// not be read whole at launch.
std::optional<QByteArray> readLines(int fd, qsizetype cap) {
    QByteArray bytes(cap + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        got += n;
    }
    if (got <= cap) {
        bytes.truncate(got);
        return bytes;
    }
    const qsizetype lastLineEnd = bytes.lastIndexOf('\n', cap - 1);
    if (lastLineEnd < 0)
        return std::nullopt;
    bytes.truncate(lastLineEnd + 1);
    return bytes;
}

} // namespace

std::optional<QString> RequestFile::read(const QString& path) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer before fstat can turn it down.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &status) == 0 && counts(status))
        bytes = readLines(fd, RequestFile::cap);
    ::close(fd);
    if (!bytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(*bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

void RequestFile::remove(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) == 0 && counts(status))
        ::unlink(name.constData());
}

} // namespace quillane
