#pragma once

#include <QByteArray>
#include <optional>

namespace quillane {

// Messages over a stream socket between the program and a helper program of its own: each is
// its length (4 bytes, little-endian) and then its bytes. Blocking, and safe from any thread; a
// peer that has gone is a failure, never a SIGPIPE.
class ReaderChannel {
public:
    // The largest message either side takes; a longer length is a broken stream.
    static constexpr quint32 largestMessage = 512u << 20;

    // Whether the whole message was written.
    static bool send(int fd, const QByteArray& message);
    // The next message; none at the end of the stream or when it breaks off.
    static std::optional<QByteArray> receive(int fd);
};

} // namespace quillane
