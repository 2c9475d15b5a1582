#pragma once

#include "platform/SharedSegment.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace quillane {

// A stretch of this program's memory the X server reads pictures from (MIT-SHM): the
// pictures of a frame are written into it one after another and sent up with ShmPutImage,
// which the server copies from here without their bytes crossing the connection. The server
// reads a picture only when it handles the request, so what a frame wrote is written over only
// once the server has answered a request sent after it (`sent`).
class UploadSegment {
public:
    // None when the server cannot reach this program's memory (a display on another machine).
    static std::unique_ptr<UploadSegment> attach(xcb_connection_t* connection, size_t bytes);
    ~UploadSegment();
    UploadSegment(const UploadSegment&) = delete;
    UploadSegment& operator=(const UploadSegment&) = delete;

    struct Room {
        unsigned char* address = nullptr;
        uint32_t offset = 0; // from the segment's start, as ShmPutImage takes it
    };
    // Room for `bytes` more; none when they would not fit even in the empty segment.
    std::optional<Room> take(size_t bytes);
    // What was taken has been sent: once the server has answered, it may be written over.
    void sent();

    uint32_t onServer() const { return segment_.onServer; }

private:
    UploadSegment(xcb_connection_t* connection, const SharedSegment& segment);
    void waitForServer();

    xcb_connection_t* connection_;
    SharedSegment segment_;
    size_t used_ = 0;
    std::optional<unsigned int> fence_; // the sequence of a request sent after the last frame
};

} // namespace quillane
