#include "platform/UploadSegment.h"

#include "platform/QtXcb.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace quillane {

namespace {

// Pictures start on a cache line.
constexpr size_t alignment = 64;

} // namespace

// Marked for removal as soon as the server has attached it: it goes once both sides let go,
// whatever happens to this program.
std::unique_ptr<UploadSegment> UploadSegment::attach(xcb_connection_t* connection, size_t bytes) {
    const XcbReply<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
    if (!version || bytes == 0)
        return nullptr;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return nullptr;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    const xcb_shm_seg_t onServer = xcb_generate_id(connection);
    const xcb_void_cookie_t attached =
        xcb_shm_attach_checked(connection, onServer, uint32_t(id), /*read_only=*/1);
    xcb_generic_error_t* refused = xcb_request_check(connection, attached);
    shmctl(id, IPC_RMID, nullptr);
    if (refused) {
        std::free(refused);
        shmdt(address);
        return nullptr;
    }
    return std::unique_ptr<UploadSegment>(
        new UploadSegment(connection, static_cast<unsigned char*>(address), bytes, onServer));
}

UploadSegment::UploadSegment(xcb_connection_t* connection, unsigned char* address, size_t bytes,
                             uint32_t onServer)
    : connection_(connection), address_(address), bytes_(bytes), onServer_(onServer) {}

// The server keeps its own mapping of the segment while it still reads from it.
UploadSegment::~UploadSegment() {
    if (QtXcb::connection() == connection_) {
        if (fence_)
            xcb_discard_reply(connection_, *fence_);
        xcb_shm_detach(connection_, onServer_);
    }
    shmdt(address_);
}

std::optional<UploadSegment::Room> UploadSegment::take(size_t bytes) {
    const size_t rounded = (bytes + alignment - 1) / alignment * alignment;
    if (rounded > bytes_)
        return std::nullopt;
    if (fence_) {
        waitForServer();
        used_ = 0;
    }
    if (used_ + rounded > bytes_) {
        // A frame larger than the segment: what it sent so far is read before going on.
        sent();
        waitForServer();
        used_ = 0;
    }
    const Room room{address_ + used_, uint32_t(used_)};
    used_ += rounded;
    return room;
}

void UploadSegment::sent() {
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
