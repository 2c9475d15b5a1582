#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace quillane {

// A stretch of this program's memory that the X server attaches too (MIT-SHM), so that pixels
// pass between the two without crossing the connection. It is marked for removal as soon as the
// server has attached it: it goes once both sides let go, whatever happens to this program.
struct SharedSegment {
    void* address = nullptr;
    size_t bytes = 0;
    uint32_t onServer = 0;

    enum class ServerMay { read, write };
    // None when the memory cannot be had; `refused` is set when it could, but the server would
    // not attach it (a server on another machine).
    static std::optional<SharedSegment> attach(xcb_connection_t* connection, size_t bytes,
                                               ServerMay may, bool* refused = nullptr);
    // Both sides let go; the server's side only while `connection` (none once it has gone)
    // lives. The server keeps its own mapping for as long as it still reads or writes there.
    void detach(xcb_connection_t* connection) const;
};

} // namespace quillane
