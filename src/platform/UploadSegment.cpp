/*
 * Hands out room in one shared memory segment and starts again at its beginning once the X server
 * has read what was there. A caller takes room, writes a picture, queues the request that puts it
 * on screen and calls `sent` after the frame, which sets a fence. The next `take` waits on that
 * fence, so the wait is put off until the memory is needed again.
 */
#include "platform/UploadSegment.h"

#include "platform/QtXcb.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace quillane {

namespace {

// Pictures start on a cache line.
constexpr size_t alignment = 64;

} // namespace

std::unique_ptr<UploadSegment> UploadSegment::attach(xcb_connection_t* connection, size_t bytes) {
    const XcbReply<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
    if (!version || bytes == 0)
        return nullptr;
    const std::optional<SharedSegment> segment =
        SharedSegment::attach(connection, bytes, SharedSegment::ServerMay::read);
    if (!segment)
        return nullptr;
    return std::unique_ptr<UploadSegment>(new UploadSegment(connection, *segment));
}

UploadSegment::UploadSegment(xcb_connection_t* connection, const SharedSegment& segment)
    : connection_(connection), segment_(segment) {}

UploadSegment::~UploadSegment() {
    // The stored pointer is only compared here: once Qt's connection is gone or replaced, it must
    // not be used.
    const bool connected = QtXcb::connection() == connection_;
    if (connected && fence_)
        xcb_discard_reply(connection_, *fence_);
    segment_.detach(connected ? connection_ : nullptr);
}

std::optional<UploadSegment::Room> UploadSegment::take(size_t bytes) {
    // Rounds up to a multiple of 64, so 100 bytes use 128 and the next picture is aligned as well.
    const size_t rounded = (bytes + alignment - 1) / alignment * alignment;
    if (rounded > segment_.bytes)
        return std::nullopt;
    if (fence_) {
        waitForServer();
        used_ = 0;
    }
    // With 192 of 256 bytes used, 100 more would end at 320, so writing goes back to offset 0.
    // Requests for the room taken earlier must be queued by now, or the fence would not cover
    // them.
    if (used_ + rounded > segment_.bytes) {
        // A frame larger than the segment: what it sent so far is read before going on.
        sent();
        waitForServer();
        used_ = 0;
    }
    const Room room{static_cast<unsigned char*>(segment_.address) + used_, uint32_t(used_)};
    used_ += rounded;
    return room;
}

void UploadSegment::sent() {
    // The server handles requests in order, so its answer to this small one proves that it has
    // read the pictures before it.
    if (used_ > 0 && !fence_)
        fence_ = xcb_get_input_focus(connection_).sequence;
}

void UploadSegment::waitForServer() {
    if (!fence_)
        return;
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus_cookie_t{*fence_}, nullptr));
    fence_.reset();
}

} // namespace quillane
