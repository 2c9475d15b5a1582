/*
 * Takes a rectangle of one screen, or the frame of one X window, and answers with a picture cut to
 * exact device pixels. Both public grabs check the permission and the refusal set by tests before
 * reading, work out a pixel rectangle relative to the screen's top-left corner, clip it to that
 * screen, and hand it to one shared reader that goes through Qt. A window's frame is first asked
 * of the X server, each question waiting for its reply. The test overrides are process-wide and
 * unlocked.
 */
#include "platform/ScreenGrab.h"

#include "platform/QtXcb.h"

#include "platform/ScreenSpace.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace quillane {

namespace {

// Empty means no override is set, and permitted() then answers true.
std::optional<bool>& permissionOverride() {
    static std::optional<bool> value;
    return value;
}

// While this holds an error, both grabs return it before reading a pixel.
std::optional<ScreenGrabError>& refusal() {
    static std::optional<ScreenGrabError> value;
    return value;
}

// Reads `pixels` (device pixels of the screen, relative to its top-left corner) off the screen.
// Qt takes the grab's rectangle in whole points; the points around the pixels are read and the
// exact pixels cut out of them.
std::optional<QImage> grabPixels(QScreen* screen, const QRect& pixels) {
    // The edges are rounded outwards so that the points cover all the pixels. At ratio 1.5, pixels
    // 10 to 30 give left = floor(6.67) = 6 and right = ceil(20) = 20, so 14 points, or pixels 9 to
    // 30, are read.
    const double ratio = ScreenGrab::scale(screen);
    const int left = int(std::floor(pixels.x() / ratio));
    const int top = int(std::floor(pixels.y() / ratio));
    const int right = int(std::ceil((pixels.x() + pixels.width()) / ratio));
    const int bottom = int(std::ceil((pixels.y() + pixels.height()) / ratio));
    const QPixmap grabbed = screen->grabWindow(0, left, top, right - left, bottom - top);
    if (grabbed.isNull())
        return std::nullopt;
    QImage image = grabbed.toImage().convertToFormat(QImage::Format_ARGB32);
    // The result is plain pixels: copy() would otherwise hand on the screen's ratio, and the
    // picture would report a smaller logical size.
    image.setDevicePixelRatio(1);
    // Where the wanted pixels start inside the grab: in the example above, 10 - lround(6 × 1.5) =
    // 1.
    const QPoint offset(pixels.x() - int(std::lround(left * ratio)),
                        pixels.y() - int(std::lround(top * ratio)));
    QImage cut = image.copy(QRect(offset, pixels.size()));
    if (cut.size() != pixels.size())
        return std::nullopt;
    return cut;
}

QScreen* screenHolding(const QRect& native) {
    // The centre decides, so a window across two screens belongs to one of them, and one whose
    // centre is off every screen gets none.
    for (QScreen* screen : QGuiApplication::screens())
        if (ScreenSpace::nativeGeometry(screen).contains(native.center()))
            return screen;
    return nullptr;
}

// The window's frame in root pixels: its own rectangle grown by the frame the window manager
// says it drew around it.
std::optional<QRect> frameOf(xcb_connection_t* c, xcb_window_t window) {
    // A window that has gone gives no reply; one that is unmapped, or has an unmapped ancestor, is
    // not viewable. Both end here.
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry)
        return std::nullopt;
    // The geometry's own x and y are relative to the parent, which may be the window manager's
    // frame, so the window's corner is translated to the root instead.
    XcbReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, geometry->root, 0, 0), nullptr));
    if (!origin)
        return std::nullopt;
    QRect frame(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    const QByteArray name("_NET_FRAME_EXTENTS");
    // The 1 asks for the atom only if it already exists; a missing atom leaves the frame as the
    // bare window.
    XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, quint16(name.size()), name.constData()), nullptr));
    if (atom && atom->atom != XCB_ATOM_NONE) {
        XcbReply<xcb_get_property_reply_t> extents(xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        if (extents && extents->format == 32 && xcb_get_property_value_length(extents.get()) >= 16) {
            // The order is left, right, top, bottom. A window at (100, 130) of 800 × 600 with
            // extents 1, 1, 30, 1 becomes a frame at (99, 100) of 802 × 631.
            const auto* e = static_cast<const quint32*>(xcb_get_property_value(extents.get()));
            frame.adjust(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
        }
    }
    return frame;
}

} // namespace

double ScreenGrab::scale(const QScreen* screen) {
    return screen ? screen->devicePixelRatio() : 1.0;
}

int ScreenGrab::roundHalfAway(double x) {
    return int(std::round(x));
}

bool ScreenGrab::permitted() {
    return permissionOverride().value_or(true);
}

bool ScreenGrab::displayAnswers() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void ScreenGrab::setPermissionForTesting(std::optional<bool> permitted) {
    permissionOverride() = permitted;
}

void ScreenGrab::setRefusalForTesting(std::optional<ScreenGrabError> error) {
    refusal() = std::move(error);
}

ScreenGrab::Answer ScreenGrab::areaImage(const QRectF& area, QScreen* screen, bool) {
    const QRectF frame = ScreenSpace::frame(screen);
    const QRectF onScreen = area.intersected(frame);
    if (!screen || onScreen.isEmpty() || onScreen.width() < 1 || onScreen.height() < 1)
        return ScreenGrabError::noDisplay();
    if (!QGuiApplication::screens().contains(screen))
        return ScreenGrabError::noDisplay();
    if (!permitted())
        return ScreenGrabError::noPermission();
    if (refusal())
        return *refusal();
    const double ratio = scale(screen);
    // In y-up points bottom() is the upper edge, so its distance from the frame's bottom() is the
    // offset from the top in pixels. With a frame 1080 high at ratio 2, an area from y 980 to 1030
    // starts at (1080 - 1030) × 2 = 100.
    const QRect pixels(roundHalfAway((onScreen.left() - frame.left()) * ratio),
                       roundHalfAway((frame.bottom() - onScreen.bottom()) * ratio),
                       std::max(1, roundHalfAway(onScreen.width() * ratio)),
                       std::max(1, roundHalfAway(onScreen.height() * ratio)));
    const QRect screenPixels(QPoint(0, 0), ScreenSpace::nativeGeometry(screen).size());
    // Position and size are rounded separately and can overshoot by a pixel: at ratio 1.5 on 2880
    // pixels, left 1 and width 1919 give 2 + 2879 = 2881.
    const QRect inside = pixels.intersected(screenPixels);
    if (inside.isEmpty())
        return ScreenGrabError::noDisplay();
    const std::optional<QImage> picture = grabPixels(screen, inside);
    if (!picture)
        return ScreenGrabError::failed(QStringLiteral("The X server gave no picture of the screen."));
    return *picture;
}

ScreenGrab::Answer ScreenGrab::windowImage(quint32 id) {
    if (!permitted())
        return ScreenGrabError::noPermission();
    if (refusal())
        return *refusal();
    xcb_connection_t* c = QtXcb::connection();
    if (!c)
        return ScreenGrabError::failed(QStringLiteral("There is no X display to read."));
    const std::optional<QRect> frame = frameOf(c, id);
    if (!frame)
        return ScreenGrabError::noWindow();
    QScreen* screen = screenHolding(*frame);
    if (!screen)
        return ScreenGrabError::noWindow();
    const QRect native = ScreenSpace::nativeGeometry(screen);
    // The part hanging off the chosen screen is cut away, and the rest moved to be relative to the
    // screen's corner, as grabPixels expects. With a screen at (1920, 0), a frame at (1900, 100)
    // of 600 × 400 becomes (0, 100) of 580 × 400.
    const QRect inside = frame->intersected(native).translated(-native.topLeft());
    if (inside.isEmpty())
        return ScreenGrabError::noWindow();
    const std::optional<QImage> picture = grabPixels(screen, inside);
    if (!picture)
        return ScreenGrabError::failed(QStringLiteral("The X server gave no picture of the window."));
    return *picture;
}

} // namespace quillane
