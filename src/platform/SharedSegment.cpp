/*
 * Makes a System V memory segment, maps it here and has the X server map it, undoing the earlier
 * steps when a later one fails.
 */
#include "platform/SharedSegment.h"

#include <cstdlib>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace quillane {

std::optional<SharedSegment> SharedSegment::attach(xcb_connection_t* connection, size_t bytes,
                                                   ServerMay may, bool* refused) {
    if (refused)
        *refused = false;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return std::nullopt;
    void* address = shmat(id, nullptr, 0);
    // shmat reports failure as -1, not as null.
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return std::nullopt;
    }
    const xcb_shm_seg_t onServer = xcb_generate_id(connection);
    // The checked form keeps an error for xcb_request_check, which waits for the server; otherwise
    // it would turn up later among the events.
    const xcb_void_cookie_t attached = xcb_shm_attach_checked(
        connection, onServer, uint32_t(id), may == ServerMay::read ? 1 : 0);
    // The server has handled the attach once it answers: the mark for removal comes after.
    xcb_generic_error_t* error = xcb_request_check(connection, attached);
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        if (refused)
            *refused = true;
        // The segment is already marked for removal, so this last detach frees it.
        shmdt(address);
        return std::nullopt;
    }
    return SharedSegment{address, bytes, onServer};
}

void SharedSegment::detach(xcb_connection_t* connection) const {
    if (connection)
        xcb_shm_detach(connection, onServer);
    shmdt(address);
}

} // namespace quillane
