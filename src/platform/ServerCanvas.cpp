/*
 * Composes a window's frame on the X server. forWindow checks what the server can do and finds the
 * picture formats before a canvas is made. draw clears the region in an off-screen buffer, has lay
 * composite the pictures into it in list order, then copies the finished rectangles to the window.
 * lay either uses a picture kept on the server, which pictureOf finds or makes, or has
 * layTurnedHere turn the pixels in this program and send them through shared memory. Kept pictures
 * are found by the image's cache key and remember their last transform and filter.
 */
#include "platform/ServerCanvas.h"

#include "platform/PictureTurning.h"
#include "platform/QtXcb.h"
#include "platform/ServerPixmaps.h"
#include "platform/UploadSegment.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <xcb/render.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace quillane {

// Ids of the server's picture formats. 0 means not found yet: forWindow keeps the first match for
// each and makes no canvas while one is still 0.
struct ServerCanvas::Formats {
    uint32_t argb = 0; // a8r8g8b8, premultiplied as RENDER takes it
    uint32_t rgb = 0;  // x8r8g8b8
};

namespace {

constexpr uint32_t byteMask = 0xff;

// Matches a format by where its channels lie: red at bit 16, green at 8, blue at 0, alpha at 24 or
// absent. That is a 32-bit QImage pixel, 0xAARRGGBB, so uploads need no reordering. Without alpha
// its shift means nothing and is not compared.
bool isDirect(const xcb_render_pictforminfo_t& info, uint8_t depth, uint16_t alphaMask) {
    const xcb_render_directformat_t& d = info.direct;
    return info.type == XCB_RENDER_PICT_TYPE_DIRECT && info.depth == depth && d.red_shift == 16 &&
           d.red_mask == byteMask && d.green_shift == 8 && d.green_mask == byteMask &&
           d.blue_shift == 0 && d.blue_mask == byteMask && d.alpha_mask == alphaMask &&
           (alphaMask == 0 || d.alpha_shift == 24);
}

// The server's pixels must be the bytes of a QImage as they lie in memory.
bool writesQImageBytes(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Pixels go up as raw memory, so this side and the server must both put the lowest byte first.
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    int found = 0;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        // A row must be width * 4 bytes, as in a 32-bit QImage. A server that packs depth 24 into
        // 24 bits per pixel is turned down here.
        if (it.data->depth == 24 || it.data->depth == 32) {
            if (it.data->bits_per_pixel != 32 || it.data->scanline_pad != 32)
                return false;
            ++found;
        }
    }
    // Both depths are needed: upload uses 24 for opaque images and 32 for the others.
    return found == 2;
}

bool turnsPictures(xcb_connection_t* connection) {
    // The server answers with the version it will speak: 0.9 fails, while 0.10, 0.11 and 1.0 pass.
    // A failed query gives a null reply and counts as no.
    const XcbReply<xcb_render_query_version_reply_t> version(xcb_render_query_version_reply(
        connection, xcb_render_query_version(connection, 0, 11), nullptr));
    return version && (version->major_version > 0 || version->minor_version >= 10);
}

// RENDER's numbers are 16.16 fixed point: 1.0 becomes 65536 and 0.5 becomes 32768.
xcb_render_fixed_t fixed(double value) {
    return xcb_render_fixed_t(std::lround(value * 65536));
}

// True for a bare shift by whole pixels, where each target pixel matches one source pixel. The
// tolerance absorbs rounding in computed offsets: a shift of 12.0000001 passes, 12.5 does not, and
// a scale already fails by its type.
bool landsOnWholePixels(const QTransform& transform) {
    return transform.type() <= QTransform::TxTranslate &&
           std::abs(transform.dx() - std::round(transform.dx())) < 1e-6 &&
           std::abs(transform.dy() - std::round(transform.dy())) < 1e-6;
}

// Turned or sheared in the plane; a projected picture stays the server's to lay.
bool isTurnedFlat(const QTransform& transform) {
    // type() names the most complex part of the transform, so a turn combined with a scale counts
    // as turned and a scale alone does not.
    return transform.type() == QTransform::TxRotate || transform.type() == QTransform::TxShear;
}

// One setting for the whole program. A canvas reads it in its constructor, so a later change does
// not reach canvases already made.
ServerCanvas::Turning& turningAsked() {
    static ServerCanvas::Turning turning = ServerCanvas::Turning::automatic;
    return turning;
}

// A server that hands its clients buffers of the graphics card (DRI3) draws with it, and turns
// pictures there.
bool drawsWithGraphicsCard(xcb_connection_t* connection) {
    static const char name[] = "DRI3";
    // The protocol wants the name's length without the terminating zero that sizeof counts: 5 - 1
    // = 4.
    const XcbReply<xcb_query_extension_reply_t> reply(xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr));
    return reply && reply->present;
}

// An explicit choice is taken without asking the server; only automatic costs the round trip for
// DRI3.
bool turnsHere(xcb_connection_t* connection) {
    switch (turningAsked()) {
    case ServerCanvas::Turning::byServer:
        return false;
    case ServerCanvas::Turning::here:
        return true;
    case ServerCanvas::Turning::automatic:
        break;
    }
    return !drawsWithGraphicsCard(connection);
}

// X rectangles have 16-bit fields. draw cuts the region to the canvas first, so no position is
// negative here.
QList<xcb_rectangle_t> rectanglesOf(const QRegion& region) {
    QList<xcb_rectangle_t> rectangles;
    for (const QRect& rect : region)
        rectangles.append({int16_t(rect.x()), int16_t(rect.y()), uint16_t(rect.width()),
                           uint16_t(rect.height())});
    return rectangles;
}

} // namespace

void ServerCanvas::setTurning(Turning turning) {
    turningAsked() = turning;
}

std::unique_ptr<ServerCanvas> ServerCanvas::forWindow(quint32 window, QSize devicePixels) {
    xcb_connection_t* connection = QtXcb::connection();
    // writesQImageBytes reads the setup data the connection already holds, so it comes before the
    // queries that wait for an answer.
    if (!connection || !window || devicePixels.isEmpty() || !writesQImageBytes(connection))
        return nullptr;
    // This answer is cached by xcb and belongs to it, so unlike the replies below it is not
    // wrapped for freeing.
    const xcb_query_extension_reply_t* render = xcb_get_extension_data(connection, &xcb_render_id);
    if (!render || !render->present || !turnsPictures(connection))
        return nullptr;
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const XcbReply<xcb_render_query_pict_formats_reply_t> formats(
        xcb_render_query_pict_formats_reply(connection, xcb_render_query_pict_formats(connection),
                                            nullptr));
    if (!attributes || !geometry || !formats)
        return nullptr;

    Formats uploads;
    const xcb_render_pictforminfo_t* infos = xcb_render_query_pict_formats_formats(formats.get());
    for (int i = 0; i < xcb_render_query_pict_formats_formats_length(formats.get()); ++i) {
        if (!uploads.argb && isDirect(infos[i], 32, byteMask))
            uploads.argb = infos[i].id;
        if (!uploads.rgb && isDirect(infos[i], 24, 0))
            uploads.rgb = infos[i].id;
    }
    // Looks through screens, depths and visuals for the format of the window's own visual. The
    // break leaves only the innermost loop; the outer two end because windowFormat is no longer 0.
    uint32_t windowFormat = 0;
    for (auto screen = xcb_render_query_pict_formats_screens_iterator(formats.get());
         screen.rem && !windowFormat; xcb_render_pictscreen_next(&screen))
        for (auto depth = xcb_render_pictscreen_depths_iterator(screen.data);
             depth.rem && !windowFormat; xcb_render_pictdepth_next(&depth))
            for (auto visual = xcb_render_pictdepth_visuals_iterator(depth.data); visual.rem;
                 xcb_render_pictvisual_next(&visual))
                if (visual.data->visual == attributes->visual) {
                    windowFormat = visual.data->format;
                    break;
                }
    if (!uploads.argb || !uploads.rgb || !windowFormat)
        return nullptr;
    return std::unique_ptr<ServerCanvas>(
        new ServerCanvas(connection, window, devicePixels, windowFormat, geometry->depth, uploads));
}

ServerCanvas::ServerCanvas(xcb_connection_t* connection, quint32 window, QSize size,
                           uint32_t windowFormat, uint8_t depth, const Formats& formats)
    : connection_(connection), window_(window), size_(size), argbFormat_(formats.argb),
      rgbFormat_(formats.rgb) {
    gc_ = xcb_generate_id(connection_);
    // With exposures on, each copy from the buffer to the window would send an event back to this
    // program.
    const uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    buffer_ = xcb_generate_id(connection_);
    // The buffer takes the window's depth because xcb_copy_area works only between drawables of
    // equal depth.
    xcb_create_pixmap(connection_, depth, buffer_, window_, uint16_t(size.width()),
                      uint16_t(size.height()));
    bufferPicture_ = xcb_generate_id(connection_);
    xcb_render_create_picture(connection_, bufferPicture_, buffer_, windowFormat, 0, nullptr);
    turnsHere_ = turnsHere(connection_);
}

ServerCanvas::~ServerCanvas() {
    // Once Qt's connection has gone, so has everything made on it.
    if (QtXcb::connection() != connection_)
        return;
    forgetAll();
    stopTurningHere();
    xcb_render_free_picture(connection_, bufferPicture_);
    xcb_free_pixmap(connection_, buffer_);
    xcb_free_gc(connection_, gc_);
    xcb_flush(connection_);
}

// A pixmap of 0 marks pixels held through ServerPixmaps. Only the picture made on them is freed
// here.
void ServerCanvas::release(const Kept& kept) {
    xcb_render_free_picture(connection_, kept.picture);
    if (kept.pixmap)
        xcb_free_pixmap(connection_, kept.pixmap);
}

void ServerCanvas::draw(const QRegion& region, const QList<PictureRecorder::Placed>& pictures) {
    const QRegion within = region & QRect(QPoint(0, 0), size_);
    if (within.isEmpty())
        return;
    const QList<xcb_rectangle_t> rectangles = rectanglesOf(within);
    const auto count = uint32_t(rectangles.size());
    // The clip confines the fill and every composite of this frame to the region, so a picture
    // reaching past its edge leaves the rest of the buffer as it was.
    xcb_render_set_picture_clip_rectangles(connection_, bufferPicture_, 0, 0, count,
                                           rectangles.constData());
    // SRC writes the transparent black over the old frame. OVER would blend a fully transparent
    // colour and change nothing.
    xcb_render_fill_rectangles(connection_, XCB_RENDER_PICT_OP_SRC, bufferPicture_,
                               xcb_render_color_t{0, 0, 0, 0}, count, rectangles.constData());
    const QRect bounds = within.boundingRect();
    for (const PictureRecorder::Placed& placed : pictures)
        lay(placed, bounds);
    // The window is touched only after the last picture is laid, so no half-made frame shows. The
    // copy goes rectangle by rectangle because gc_ has no clip: the bounding box could take in
    // pixels outside the region.
    for (const xcb_rectangle_t& r : rectangles)
        xcb_copy_area(connection_, buffer_, window_, gc_, r.x, r.y, r.x, r.y, r.width, r.height);
    // Comes after all of the frame's requests that read the segment have been queued.
    if (uploads_)
        uploads_->sent();
    // xcb collects requests in a buffer of its own; without the flush the frame could wait there.
    xcb_flush(connection_);
}

void ServerCanvas::lay(const PictureRecorder::Placed& placed, const QRect& within) {
    bool invertible = false;
    // RENDER goes from target pixels back to the picture's, so the inverse is what the server
    // needs; turning here is given the same one.
    const QTransform toPicture = placed.transform.inverted(&invertible);
    const bool whole = landsOnWholePixels(placed.transform);
    // A whole picture resampled spreads a pixel beyond its edges; a part of one stops at its
    // own edges, or it would show the pixels around it.
    const bool part = placed.source != placed.image.rect();
    // A picture 100 pixels wide, scaled by 0.5 and shifted by 10.25, spans 10.25 to 60.25.
    // toAlignedRect widens that to 10 to 61, and the spread below makes it 9 to 62 for a whole
    // picture.
    QRect reach = placed.transform.mapRect(QRectF(placed.source)).toAlignedRect();
    if (!whole && !part)
        reach.adjust(-1, -1, 1, 1);
    reach &= within;
    // A transform that squeezes the picture flat has no inverse, and such a picture covers no
    // area. Leaving here also keeps pictures outside the region from being uploaded.
    if (!invertible || reach.isEmpty() || placed.image.isNull() || placed.opacity <= 0)
        return;
    // SRC replaces what lies below, transparency included; OVER blends with it by the picture's
    // alpha.
    const uint8_t op = placed.replaces ? XCB_RENDER_PICT_OP_SRC : XCB_RENDER_PICT_OP_OVER;
    // layTurnedHere returns false before it has laid anything, so the server's way below can still
    // take the picture.
    if (turnsHere_ && placed.smooth && isTurnedFlat(placed.transform) &&
        layTurnedHere(placed, toPicture, reach, op))
        return;
    // The reference points into kept_ and holds only until that hash changes, which nothing below
    // does.
    Kept& kept = pictureOf(placed.image);
    const uint32_t source = kept.picture;
    // toPicture starts out empty and so differs from any transform: the first laying sets the
    // matrix.
    if (kept.toPicture != toPicture) {
        // QTransform computes x' = m11 * x + m21 * y + dx, and RENDER wants each such sum as one
        // row. So m21 stands in the first row and m12 in the second, swapped against their names.
        const xcb_render_transform_t matrix{fixed(toPicture.m11()),
                                            fixed(toPicture.m21()),
                                            fixed(toPicture.dx()),
                                            fixed(toPicture.m12()),
                                            fixed(toPicture.m22()),
                                            fixed(toPicture.dy()),
                                            fixed(0),
                                            fixed(0),
                                            fixed(1)};
        xcb_render_set_picture_transform(connection_, source, matrix);
        kept.toPicture = toPicture;
    }
    // A shift by whole pixels needs no blending: the nearest pixel is the exact one.
    const bool smooth = placed.smooth && !whole;
    // A picture is made with the nearest pixel as its filter.
    if (kept.smooth != smooth) {
        const char* filter = smooth ? "bilinear" : "nearest";
        xcb_render_set_picture_filter(connection_, source, uint16_t(std::strlen(filter)), filter, 0,
                                      nullptr);
        kept.smooth = smooth;
    }
    // The mask is a single colour whose alpha scales the whole picture, so it needs no pixmap. An
    // opacity of 0.5 gives 32768 out of 65535. Opaque pictures go without one.
    uint32_t mask = XCB_NONE;
    if (placed.opacity < 1) {
        mask = xcb_generate_id(connection_);
        const auto alpha = uint16_t(std::lround(std::clamp(placed.opacity, 0.0, 1.0) * 0xffff));
        xcb_render_create_solid_fill(connection_, mask, xcb_render_color_t{0, 0, 0, alpha});
    }
    // Source and target positions are equal on purpose: the picture's transform turns canvas
    // positions into picture ones. With a picture shifted by 10, canvas column 15 reads picture
    // column 5.
    xcb_render_composite(connection_, op, source, mask, bufferPicture_, int16_t(reach.x()),
                         int16_t(reach.y()), 0, 0, int16_t(reach.x()), int16_t(reach.y()),
                         uint16_t(reach.width()), uint16_t(reach.height()));
    if (mask != XCB_NONE)
        xcb_render_free_picture(connection_, mask);
}

// The turned picture's pixels that land in `reach` go up as they are and are laid unturned.
bool ServerCanvas::layTurnedHere(const PictureRecorder::Placed& placed, const QTransform& toPicture,
                                 const QRect& reach, uint8_t op) {
    // The format is tested first, so a picture that cannot be turned here does not cause the
    // segment to be made. Other formats, RGB32 among them, go the server's way.
    if (placed.image.format() != QImage::Format_ARGB32_Premultiplied || !readyToTurnHere())
        return false;
    const auto width = uint16_t(reach.width());
    const auto height = uint16_t(reach.height());
    // A reach of 200 by 100 pixels takes 80,000 bytes. The cast to size_t comes first so that the
    // product is not computed in int. When there is no room, the server turns the picture.
    const std::optional<UploadSegment::Room> room = uploads_->take(size_t(width) * height * 4);
    if (!room)
        return false;
    // The opacity is handed over here because the composite below has no mask. The stride of width
    // * 4 packs the rows as the put request expects them.
    PictureTurning::turn(placed.image, toPicture, reach, placed.opacity, room->address,
                         qsizetype(width) * 4);
    // The server reads the segment when it reaches this request, not when it is queued, so the
    // room must keep its pixels until then. Every picture lands at 0, 0 of the scratch pixmap;
    // that works because requests run in order, and the composite below reads it before the next
    // put.
    xcb_shm_put_image(connection_, scratch_, scratchGc_, width, height, 0, 0, width, height, 0, 0,
                      32, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, uploads_->onServer(), room->offset);
    xcb_render_composite(connection_, op, scratchPicture_, XCB_NONE, bufferPicture_, 0, 0, 0, 0,
                         int16_t(reach.x()), int16_t(reach.y()), width, height);
    ++turnedHere_;
    return true;
}

// The segment holds a frame of ten swinging cards; the scratch pixmap the largest picture laid.
bool ServerCanvas::readyToTurnHere() {
    if (uploads_)
        return true;
    // Room for two full canvases of 4 bytes a pixel: 4,000,000 bytes for 1000 by 500.
    uploads_ = UploadSegment::attach(connection_, size_t(size_.width()) * size_.height() * 4 * 2);
    if (!uploads_) {
        // One failure settles it for this canvas, or the attach would be tried again for each
        // turned picture.
        turnsHere_ = false;
        return false;
    }
    scratch_ = xcb_generate_id(connection_);
    // reach is cut to the canvas, so any picture turned here fits. The depth of 32 belongs to
    // argbFormat_, and the scratch gets its own GC because a GC serves only drawables of its own
    // depth.
    xcb_create_pixmap(connection_, 32, scratch_, window_, uint16_t(size_.width()),
                      uint16_t(size_.height()));
    scratchGc_ = xcb_generate_id(connection_);
    xcb_create_gc(connection_, scratchGc_, scratch_, 0, nullptr);
    scratchPicture_ = xcb_generate_id(connection_);
    xcb_render_create_picture(connection_, scratchPicture_, scratch_, argbFormat_, 0, nullptr);
    return true;
}

// Made again at the next picture turned here.
void ServerCanvas::stopTurningHere() {
    // uploads_ also tells whether the scratch objects exist: readyToTurnHere makes them together
    // and they go together, so a second call does nothing.
    if (!uploads_)
        return;
    uploads_.reset();
    xcb_render_free_picture(connection_, scratchPicture_);
    xcb_free_gc(connection_, scratchGc_);
    xcb_free_pixmap(connection_, scratch_);
    scratch_ = scratchPicture_ = scratchGc_ = 0;
}

ServerCanvas::Kept& ServerCanvas::pictureOf(const QImage& image) {
    // The key changes when an image's pixels are altered, so a repainted image is uploaded anew.
    // The entry under the old key stays until forgetUnused or forgetAll drops it.
    const qint64 key = image.cacheKey();
    auto found = kept_.find(key);
    if (found == kept_.end()) {
        const std::optional<Kept> onServer = pictureOnServer(image);
        found = kept_.insert(key, onServer ? *onServer : upload(image));
    }
    found->used = true;
    return *found;
}

// A picture on pixels the server holds already; the pixmap stays its holder's.
std::optional<ServerCanvas::Kept> ServerCanvas::pictureOnServer(const QImage& image) {
    const std::optional<uint32_t> pixmap = ServerPixmaps::of(image);
    // Held pixmaps have depth 24, which fits only rgbFormat_; an image with alpha goes through
    // upload instead.
    if (!pixmap || image.format() != QImage::Format_RGB32)
        return std::nullopt;
    Kept kept;
    kept.picture = xcb_generate_id(connection_);
    xcb_render_create_picture(connection_, kept.picture, *pixmap, rgbFormat_, 0, nullptr);
    return kept;
}

ServerCanvas::Kept ServerCanvas::upload(const QImage& image) {
    const bool opaque = image.format() == QImage::Format_RGB32;
    // RENDER blends premultiplied colours, so other formats are converted first. RGB32 has no
    // alpha and goes up as it is.
    const QImage pixels = opaque || image.format() == QImage::Format_ARGB32_Premultiplied
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const uint8_t depth = opaque ? 24 : 32;
    Kept kept;
    kept.pixmap = xcb_generate_id(connection_);
    xcb_create_pixmap(connection_, depth, kept.pixmap, window_, uint16_t(pixels.width()),
                      uint16_t(pixels.height()));
    const uint32_t gc = xcb_generate_id(connection_);
    xcb_create_gc(connection_, gc, kept.pixmap, 0, nullptr);
    putInPieces(pixels, kept.pixmap, gc, depth);
    uploadedBytes_ += pixels.sizeInBytes();
    // The server handles requests in order, so the GC can go as soon as the puts are queued.
    xcb_free_gc(connection_, gc);
    kept.picture = xcb_generate_id(connection_);
    xcb_render_create_picture(connection_, kept.picture, kept.pixmap,
                              opaque ? rgbFormat_ : argbFormat_, 0, nullptr);
    return kept;
}

void ServerCanvas::putInPieces(const QImage& pixels, uint32_t pixmap, uint32_t gc, uint8_t depth) {
    // PutImage's header takes 24 bytes of a request's length.
    const qsizetype rowBytes = pixels.bytesPerLine();
    // The limit is counted in units of 4 bytes. At 65,535 units, 262,116 bytes remain for pixels:
    // an image 1000 wide has rows of 4000 bytes and gets 65 rows a request, so 200 rows go as 65,
    // 65, 65 and 5.
    const qsizetype requestBytes = qsizetype(xcb_get_maximum_request_length(connection_)) * 4 - 24;
    // At least one row, or the loop below would not advance.
    const int rowsPerRequest = int(std::max<qsizetype>(1, requestBytes / rowBytes));
    for (int row = 0; row < pixels.height(); row += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, pixels.height() - row);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(pixels.width()),
                      uint16_t(rows), 0, int16_t(row), 0, depth, uint32_t(rows * rowBytes),
                      pixels.constScanLine(row));
    }
}

void ServerCanvas::forgetAll() {
    for (const Kept& kept : std::as_const(kept_))
        release(kept);
    kept_.clear();
    stopTurningHere();
    // No drawing need follow to push the frees out, so they are sent now.
    xcb_flush(connection_);
}

void ServerCanvas::forgetUnused() {
    stopTurningHere();
    for (auto it = kept_.begin(); it != kept_.end();) {
        // Being laid buys a picture one call: the first call clears the mark, and the next
        // releases it unless pictureOf has set the mark again. New entries start out marked.
        if (it->used) {
            it->used = false;
            ++it;
        } else {
            release(*it);
            // erase gives the entry after the removed one, so this branch does not advance.
            it = kept_.erase(it);
        }
    }
    xcb_flush(connection_);
}

} // namespace quillane
