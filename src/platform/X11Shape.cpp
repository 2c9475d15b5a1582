/*
 * Sets or clears the area in which a window is shown or takes input, by building the SHAPE
 * requests by hand. The public calls choose the kind of shape and pass it to `setRegion` or
 * `clearRegion`, which do nothing without a connection, a window or the extension. Setting an
 * empty region differs from clearing: the first leaves no area at all, the second restores the
 * default.
 */
#include "platform/X11Shape.h"

#include "platform/QtXcb.h"

#include <QGuiApplication>
#include <QList>
#include <algorithm>
#include <limits>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace quillane {

namespace {

// The SHAPE extension's requests are sent as the protocol lays them out, on the program's
// own X connection, so that no extra client library is needed.
xcb_extension_t shapeExtension = {"SHAPE", 0};

constexpr uint8_t shapeRectangles = 1;
constexpr uint8_t shapeMask = 2;
constexpr uint8_t shapeSet = 0;
constexpr uint8_t shapeBounding = 0;
constexpr uint8_t shapeInput = 2;


// The fields are the bytes as sent, 16 with no gaps, so their order and sizes must stay.
// xcb_send_request fills in the opcodes and the length.
struct RectanglesRequest {
    uint8_t majorOpcode;
    uint8_t minorOpcode;
    uint16_t length;
    uint8_t operation;
    uint8_t destinationKind;
    uint8_t ordering;
    uint8_t pad;
    uint32_t destinationWindow;
    int16_t xOffset;
    int16_t yOffset;
};

// Also sent as it lies in memory, 20 bytes with no gaps.
struct MaskRequest {
    uint8_t majorOpcode;
    uint8_t minorOpcode;
    uint16_t length;
    uint8_t operation;
    uint8_t destinationKind;
    uint16_t pad;
    uint32_t destinationWindow;
    int16_t xOffset;
    int16_t yOffset;
    uint32_t sourceBitmap;
};

// The reply belongs to xcb and must not be freed. This check has to come before a request is sent,
// because xcb shuts the connection down when the extension is absent.
bool hasShape(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* reply = xcb_get_extension_data(c, &shapeExtension);
    return reply && reply->present;
}

// Coordinates are 16 bits wide in the protocol. A plain cast would turn 40000 into -25536; this
// gives 32767.
int16_t clamp16(int value) {
    return int16_t(std::clamp<int>(value, std::numeric_limits<int16_t>::min(),
                                   std::numeric_limits<int16_t>::max()));
}

} // namespace

void X11Shape::setInputRegion(quintptr window, const QRegion& region) {
    setRegion(window, region, shapeInput);
}

void X11Shape::setShownRegion(quintptr window, const QRegion& region) {
    setRegion(window, region, shapeBounding);
}

void X11Shape::clearShownRegion(quintptr window) {
    clearRegion(window, shapeBounding);
}

void X11Shape::setRegion(quintptr window, const QRegion& region, uint8_t kind) {
    xcb_connection_t* c = QtXcb::connection();
    if (!c || !window || !hasShape(c))
        return;
    QList<xcb_rectangle_t> rectangles;
    // A width of 70000 becomes 65535 instead of wrapping round to 4464.
    for (const QRect& rect : region)
        rectangles.append({clamp16(rect.x()), clamp16(rect.y()), uint16_t(qMin(rect.width(), 0xffff)),
                           uint16_t(qMin(rect.height(), 0xffff))});
    RectanglesRequest request{};
    request.operation = shapeSet;
    request.destinationKind = kind;
    request.destinationWindow = uint32_t(window);
    // xcb_send_request uses the two entries before the pointer it is given, so the data starts at
    // index 2.
    iovec parts[4];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    parts[3].iov_base = rectangles.data();
    parts[3].iov_len = size_t(rectangles.size()) * sizeof(xcb_rectangle_t);
    // Two parts are sent, and the last 1 marks a request that has no reply. Each rectangle is 8
    // bytes, so the length stays a multiple of four without padding.
    xcb_protocol_request_t protocol{2, &shapeExtension, shapeRectangles, 1};
    xcb_send_request(c, 0, parts + 2, &protocol);
    xcb_flush(c);
}

void X11Shape::clearInputRegion(quintptr window) {
    clearRegion(window, shapeInput);
}

void X11Shape::clearRegion(quintptr window, uint8_t kind) {
    xcb_connection_t* c = QtXcb::connection();
    if (!c || !window || !hasShape(c))
        return;
    // A mask of None gives the window its default shape back.
    MaskRequest request{};
    request.operation = shapeSet;
    request.destinationKind = kind;
    request.destinationWindow = uint32_t(window);
    request.sourceBitmap = XCB_NONE;
    // The request is a single part here, again with two entries left free before it.
    iovec parts[3];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    xcb_protocol_request_t protocol{1, &shapeExtension, shapeMask, 1};
    xcb_send_request(c, 0, parts + 2, &protocol);
    xcb_flush(c);
}

} // namespace quillane
