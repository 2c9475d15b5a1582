/*
 * Keeps a table from the address of a picture's first pixel to the server pixmap with the same
 * content.
 */
#include "platform/ServerPixmaps.h"

#include "platform/QtXcb.h"

#include <QHash>
#include <xcb/xcb.h>

namespace quillane {

namespace {

struct Held {
    QSize size;
    uint32_t pixmap = 0;
};

QHash<const uchar*, Held>& held() {
    static QHash<const uchar*, Held> pixmaps;
    return pixmaps;
}

} // namespace

// From here on the table is in charge of the pixmap: release frees it.
void ServerPixmaps::hold(const uchar* pixels, QSize size, uint32_t pixmap) {
    held().insert(pixels, {size, pixmap});
}

void ServerPixmaps::release(const uchar* pixels) {
    // Pixels that were not held are passed over.
    const auto found = held().constFind(pixels);
    if (found == held().constEnd())
        return;
    // Pictures laid from the pixmap keep its pixels on the server until they go too.
    if (xcb_connection_t* connection = QtXcb::connection()) {
        xcb_free_pixmap(connection, found->pixmap);
        xcb_flush(connection);
    }
    held().erase(found);
}

std::optional<uint32_t> ServerPixmaps::of(const QImage& image) {
    const auto found = held().constFind(image.constBits());
    // The size must match as well, or an image of another size that starts at the same address
    // would be taken for the held one.
    if (found == held().constEnd() || found->size != image.size())
        return std::nullopt;
    return found->pixmap;
}

} // namespace quillane
