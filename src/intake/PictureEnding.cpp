#include "intake/PictureEnding.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillane {

namespace {

const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
// Length 0, type "IEND", and the CRC of the type: the same bytes at the end of every PNG.
const QByteArray pngEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);
const QByteArray jpegStart("\xff\xd8\xff", 3);
const QByteArray jpegEnd("\xff\xd9", 2);

QByteArray readAt(int fd, qint64 offset, qint64 length) {
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(length - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

// The head so far may be the start of the signature: a file just begun.
bool startsAs(const QByteArray& head, const QByteArray& signature) {
    return head.size() < signature.size() ? signature.startsWith(head) : head.startsWith(signature);
}

PictureEnding::State judge(int fd, qint64 size) {
    using State = PictureEnding::State;
    if (size == 0)
        return State::unfinished;
    const QByteArray head = readAt(fd, 0, std::min<qint64>(size, pngSignature.size()));
    const QByteArray* end = startsAs(head, pngSignature) ? &pngEnd
                            : startsAs(head, jpegStart)  ? &jpegEnd
                                                         : nullptr;
    if (!end)
        return State::unmarked;
    if (size < head.size() + end->size())
        return State::unfinished;
    return readAt(fd, size - end->size(), end->size()) == *end ? State::whole : State::unfinished;
}

} // namespace

PictureEnding::State PictureEnding::of(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return State::unfinished;
    // Not following a link, and not waiting on a pipe put in the file's place meanwhile.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES ? State::unmarked : State::unfinished;
    State state = State::unfinished;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        state = judge(fd, qint64(info.st_size));
    ::close(fd);
    return state;
}

} // namespace quillane
