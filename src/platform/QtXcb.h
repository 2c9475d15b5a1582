#pragma once

#include <cstdlib>
#include <memory>

struct xcb_connection_t;

namespace quillane {

// An xcb reply, freed as xcb asks.
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// The X connection Qt's windows live on.
class QtXcb {
public:
    // Nothing without a Qt X11 application or once the connection has failed.
    static xcb_connection_t* connection();
};

} // namespace quillane
