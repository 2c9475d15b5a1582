#include "platform/ReaderChannel.h"

#include <QtEndian>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace quillane {

namespace {

// Moves `size` bytes at `data` by as many calls of `move` as it takes; false when the stream
// ends or breaks off first.
template <typename Byte, typename Move> bool moveAll(Byte* data, qsizetype size, Move move) {
    while (size > 0) {
        const ssize_t moved = move(data, size_t(size));
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        data += moved;
        size -= moved;
    }
    return true;
}

// send() rather than write(), so that a peer gone is EPIPE, never SIGPIPE.
bool sendAll(int fd, const char* data, qsizetype size) {
    return moveAll(data, size,
                   [fd](const char* at, size_t n) { return ::send(fd, at, n, MSG_NOSIGNAL); });
}

bool receiveAll(int fd, char* data, qsizetype size) {
    return moveAll(data, size, [fd](char* at, size_t n) { return ::read(fd, at, n); });
}

} // namespace

bool ReaderChannel::send(int fd, const QByteArray& message) {
    if (quint64(message.size()) > largestMessage)
        return false;
    char length[4];
    qToLittleEndian(quint32(message.size()), length);
    return sendAll(fd, length, sizeof length) && sendAll(fd, message.constData(), message.size());
}

std::optional<QByteArray> ReaderChannel::receive(int fd) {
    char length[4];
    if (!receiveAll(fd, length, sizeof length))
        return std::nullopt;
    const quint32 size = qFromLittleEndian<quint32>(length);
    if (size > largestMessage)
        return std::nullopt;
    QByteArray message(qsizetype(size), Qt::Uninitialized);
    if (!receiveAll(fd, message.data(), message.size()))
        return std::nullopt;
    return message;
}

} // namespace quillane
