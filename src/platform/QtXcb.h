#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

struct xcb_connection_t;

namespace quillane {

struct XcbFree {
    void operator()(void* reply) const { std::free(reply); }
};

// An xcb reply, freed as xcb asks.
template <typename T> using XcbReply = std::unique_ptr<T, XcbFree>;

// The X connection Qt's windows live on.
class QtXcb {
public:
    // Nothing without a Qt X11 application or once the connection has failed.
    static xcb_connection_t* connection();
    // The atom of that name, made if the server has none yet; XCB_ATOM_NONE (0) when the server
    // does not answer.
    static uint32_t atom(xcb_connection_t* connection, const char* name);
    // The root window of the connection's first screen; XCB_WINDOW_NONE (0) when it has none.
    static uint32_t rootWindow(xcb_connection_t* connection);
};

} // namespace quillane
