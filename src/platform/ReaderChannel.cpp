#include "platform/ReaderChannel.h"

#include <QtEndian>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace quillane {

namespace {

// send() on a socket, so that a peer gone is EPIPE rather than SIGPIPE; write() on anything
// else (the helper's own standard output).
ssize_t writeSome(int fd, const char* data, size_t size) {
    const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == ENOTSOCK)
        return ::write(fd, data, size);
    return sent;
}

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t sent = writeSome(fd, data, size_t(size));
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

bool readAll(int fd, char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size_t(size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= got;
    }
    return true;
}

} // namespace

bool ReaderChannel::send(int fd, const QByteArray& message) {
    if (quint64(message.size()) > largestMessage)
        return false;
    char length[4];
    qToLittleEndian(quint32(message.size()), length);
    return writeAll(fd, length, sizeof length) && writeAll(fd, message.constData(), message.size());
}

std::optional<QByteArray> ReaderChannel::receive(int fd) {
    char length[4];
    if (!readAll(fd, length, sizeof length))
        return std::nullopt;
    const quint32 size = qFromLittleEndian<quint32>(length);
    if (size > largestMessage)
        return std::nullopt;
    QByteArray message(qsizetype(size), Qt::Uninitialized);
    if (!readAll(fd, message.data(), message.size()))
        return std::nullopt;
    return message;
}

} // namespace quillane
