/*
 * Drives a capture surface as a user would, without showing it: testSurface() builds one with
 * inert request handlers, key() and click() hand it Qt events, and picture() and pixel() read back
 * what it draws. Events are sent, not posted, so they have been delivered when the call returns;
 * settle() is for work left to the event loop. Callers speak in y-up points, which are converted
 * on the way to widget coordinates and to pixel rows.
 */
#include "probes/SurfaceDriver.h"

#include "capture/CaptureSurface.h"
#include "platform/ScreenSpace.h"
#include "probes/HarnessKit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>

namespace quillane {

namespace {

// A release is sent with no button held, since Qt's buttons() describes the state after the event;
// a press or double click includes the left button.
void sendMouse(CaptureSurface& surface, QEvent::Type type, const QPointF& widgetPoint) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, widgetPoint, surface.mapToGlobal(widgetPoint), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&surface, &event);
}

} // namespace

std::optional<QImage> SurfaceDriver::blankImage() {
    QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::white);
    return image;
}

std::unique_ptr<CaptureSurface> SurfaceDriver::testSurface(const std::optional<QImage>& backdrop,
                                                           const QList<PickableWindow>& windows) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return nullptr;
    const std::optional<QImage> picture = backdrop ? backdrop : blankImage();
    if (!picture)
        return nullptr;
    auto surface = std::make_unique<CaptureSurface>(*picture, screen, windows);
    // A check watches the requests it replaces; the rest go nowhere.
    CaptureSurface::Requests& r = surface->requests;
    r.onPick = [](const PickableWindow&) {};
    r.onFinish = r.onReadArea = r.onReadInPlace = [](const QRectF&) {};
    r.onEdit = [](const CaptureTarget&) {};
    r.onCancel = r.onAgain = r.onEnterLongMode = [] {};
    r.onFinishLong = r.onFinishInPlaceImage = [](const QImage&) {};
    r.onFinishText = r.onTranslate = r.onFinishTranslation =
        r.onFinishColour = [](const QString&) {};
    // The size comes from the screen's frame, but the origin is (0, 0) wherever that screen lies.
    // Global points therefore go through surfacePoint(), which subtracts the origin of the
    // surface's screenFrame().
    surface->setGeometry(QRect(QPoint(0, 0), ScreenSpace::frame(screen).size().toSize()));
    return surface;
}

QPointF SurfaceDriver::surfacePoint(const CaptureSurface& surface, const QPointF& screenPoint) {
    return screenPoint - surface.screenFrame().topLeft();
}

// Return (36) and the keypad's Enter (76) map to different Qt keys, and key() relies on that to
// add the keypad flag.
std::optional<int> SurfaceDriver::qtKey(int keyCode) {
    switch (keyCode) {
    case 0:
        return Qt::Key_A;
    case 13:
        return Qt::Key_W;
    case 14:
        return Qt::Key_E;
    case 16:
        return Qt::Key_Y;
    case 17:
        return Qt::Key_T;
    case 34:
        return Qt::Key_I;
    case 36:
        return Qt::Key_Return;
    case 37:
        return Qt::Key_L;
    case 46:
        return Qt::Key_M;
    case 49:
        return Qt::Key_Space;
    case 53:
        return Qt::Key_Escape;
    case 76:
        return Qt::Key_Enter;
    default:
        return std::nullopt;
    }
}

void SurfaceDriver::key(CaptureSurface& surface, int keyCode, const QString& characters) {
    const std::optional<int> qt = qtKey(keyCode);
    if (!qt)
        return;
    // Qt reports the keypad's Enter with the keypad flag, as a real key press carries it.
    const Qt::KeyboardModifiers flags = *qt == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QKeyEvent event(QEvent::KeyPress, *qt, flags, characters);
    QCoreApplication::sendEvent(&surface, &event);
}

// A count other than 2 is sent as one press and one release, so 3 does not make a triple click.
void SurfaceDriver::click(CaptureSurface& surface, const QPointF& surfacePoint, int clickCount) {
    const QPointF at = surface.toWidget(surfacePoint);
    if (clickCount == 2) {
        sendMouse(surface, QEvent::MouseButtonDblClick, at);
        return;
    }
    sendMouse(surface, QEvent::MouseButtonPress, at);
    sendMouse(surface, QEvent::MouseButtonRelease, at);
}

void SurfaceDriver::settle(double seconds) {
    HarnessKit::spin(seconds);
}

QImage SurfaceDriver::picture(CaptureSurface& surface) {
    const QScreen* screen = surface.captureScreen();
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    // A 700×620 surface at ratio 2 becomes 1400×1240 pixels; the ratio set on the image below
    // keeps the drawing in points.
    QImage image((QSizeF(surface.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    surface.render(&image);
    return image;
}

// At scale 2 a picture 280 pixels high is 140 points high, so (10, 30) reads column 20 and row
// (140 − 30) × 2 = 220. A point at y = 0 gives row 280, one past the last, and so an invalid
// colour.
QColor SurfaceDriver::pixel(const QImage& picture, const QPointF& yUpPoint) {
    const double scale = picture.devicePixelRatio();
    const double height = picture.height() / scale;
    const double column = std::trunc(yUpPoint.x() * scale);
    const double row = std::trunc((height - yUpPoint.y()) * scale);
    if (column < 0 || row < 0 || column >= picture.width() || row >= picture.height())
        return {};
    return picture.pixelColor(int(column), int(row));
}

} // namespace quillane
