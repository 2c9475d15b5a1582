#include "platform/RootPixels.h"

#include "platform/QtXcb.h"
#include "platform/ServerPixmaps.h"
#include "platform/SharedSegment.h"

#include <QGuiApplication>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <utility>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace quillane {

namespace {

// The root visual must be plain 24-bit colour in 32-bit pixels for the bytes to be RGB32.
bool rootIsRgb32(xcb_connection_t* c, const xcb_screen_t* screen) {
    if (screen->root_depth != 24)
        return false;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t* visual = visuals.data;
            if (visual->visual_id == screen->root_visual)
                return visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR && visual->red_mask == 0xff0000 &&
                       visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
        }
    }
    for (auto formats = xcb_setup_pixmap_formats_iterator(xcb_get_setup(c)); formats.rem; xcb_format_next(&formats))
        if (formats.data->depth == 24)
            return formats.data->bits_per_pixel == 32;
    return false;
}

// Whether the server can reach our memory; asked once, and answered no for good once it
// could not attach a segment (a server on another machine answers the question all the same).
bool& sharesMemory(xcb_connection_t* c) {
    static bool shares = [c] {
        XcbReply<xcb_shm_query_version_reply_t> version(
            xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
        return version != nullptr;
    }();
    return shares;
}

// A segment the server has attached: the last one let go is kept for the next read of the
// same size for a while, since the line reads the same rectangle at every peek and pages
// met for the first time cost more than the pixels they carry.
using Segment = SharedSegment;

constexpr int spareKeptMs = 30'000;

struct Spare {
    Segment segment;
    quint64 generation = 0;
};

Spare& spare() {
    static Spare kept;
    return kept;
}

void letGo(const Segment& segment) {
    segment.detach(QtXcb::connection());
}

void dropSpare() {
    if (spare().segment.address)
        letGo(std::exchange(spare().segment, Segment()));
}

std::optional<Segment> takeSpare(size_t bytes) {
    if (!spare().segment.address || spare().segment.bytes != bytes)
        return std::nullopt;
    return std::exchange(spare().segment, Segment());
}

void keepAsSpare(const Segment& segment) {
    dropSpare();
    spare().segment = segment;
    const quint64 generation = ++spare().generation;
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(spareKeptMs, app, [generation] {
            if (spare().generation == generation)
                dropSpare();
        });
}

// The pictures' cleanup: the segment they lived in.
void releaseSegment(void* info) {
    std::unique_ptr<Segment> segment(static_cast<Segment*>(info));
    ServerPixmaps::release(static_cast<const uchar*>(segment->address));
    keepAsSpare(*segment);
}

// A fresh segment, attached by the server for writing.
std::optional<Segment> attachSegment(xcb_connection_t* c, size_t bytes) {
    bool refused = false;
    std::optional<Segment> segment = SharedSegment::attach(c, bytes, SharedSegment::ServerMay::write, &refused);
    if (refused)
        sharesMemory(c) = false;
    return segment;
}

// A copy of the same pixels that stays on the server, for laying them there again.
void keepOnServer(xcb_connection_t* c, xcb_window_t root, const QRect& pixels,
                  const uchar* address) {
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 24, pixmap, root, uint16_t(pixels.width()), uint16_t(pixels.height()));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t values[] = {XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS, 0};
    xcb_create_gc(c, gc, pixmap, XCB_GC_SUBWINDOW_MODE | XCB_GC_GRAPHICS_EXPOSURES, values);
    xcb_copy_area(c, root, pixmap, gc, int16_t(pixels.x()), int16_t(pixels.y()), 0, 0,
                  uint16_t(pixels.width()), uint16_t(pixels.height()));
    xcb_free_gc(c, gc);
    xcb_flush(c);
    ServerPixmaps::hold(address, pixels.size(), pixmap);
}

// Asks the server to write the pixels into a segment the picture then owns; it lets the
// segment go when the last copy of the picture does.
std::optional<QImage> readShared(xcb_connection_t* c, xcb_window_t root, const QRect& pixels,
                                 bool alsoOnServer) {
    const size_t bytes = size_t(pixels.width()) * size_t(pixels.height()) * 4;
    std::optional<Segment> segment = takeSpare(bytes);
    if (!segment)
        segment = attachSegment(c, bytes);
    if (!segment)
        return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    XcbReply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(
        c,
        xcb_shm_get_image(c, root, int16_t(pixels.x()), int16_t(pixels.y()),
                          uint16_t(pixels.width()), uint16_t(pixels.height()), ~0u,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, segment->onServer, 0),
        &error));
    std::free(error);
    if (!reply || reply->size < bytes) {
        letGo(*segment);
        return std::nullopt;
    }
    if (alsoOnServer)
        keepOnServer(c, root, pixels, static_cast<const uchar*>(segment->address));
    return QImage(static_cast<uchar*>(segment->address), pixels.width(), pixels.height(),
                  pixels.width() * 4, QImage::Format_RGB32, releaseSegment, new Segment(*segment));
}

} // namespace

std::optional<QImage> RootPixels::read(const QRect& pixels, bool alsoOnServer) {
    xcb_connection_t* c = QtXcb::connection();
    if (!c || pixels.isEmpty())
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen || !QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels).contains(pixels))
        return std::nullopt;
    if (!rootIsRgb32(c, screen) || !sharesMemory(c))
        return std::nullopt;
    return readShared(c, screen->root, pixels, alsoOnServer);
}

void RootPixels::releaseSpare() {
    dropSpare();
}

} // namespace quillane
