// Figures of the screen capture, run by hand inside a desktop session (see below):
//   - the capture key pressed through XTest → the overlay's first paint done, the first
//     capture of the process and the later ones apart;
//   - one whole paint of the overlay at the screen's size and at 3840×2160 pixels;
//   - whether an idle hover tick paints anything;
//   - commit (PNG encoding and the write, on the main thread) of a whole screen.
// A 1920×1080 run: source scripts/session.sh; quillane_session_start; build/bench/capture_bench
// For 3840×2160, start Xvfb with -screen 0 3840x2160x24 and openbox by hand, DISPLAY at it.
#include "capture/CaptureController.h"
#include "capture/CapturePainter.h"
#include "capture/CaptureResults.h"
#include "capture/CaptureSurface.h"
#include "capture/SurfaceControl.h"
#include "platform/GlobalKeys.h"
#include "platform/ScreenSpace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cstdio>

using namespace quillane;

namespace {

// Counts the overlay's paint events and notes when the first one of a capture finished.
class PaintWatch : public QObject {
public:
    int paints = 0;
    qint64 firstPaintDoneNs = -1;
    QElapsedTimer* clock = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<CaptureSurface*>(watched)) {
            ++paints;
            if (firstPaintDoneNs < 0) {
                // The paint runs right after this filter; its end is noted on the next turn.
                QTimer::singleShot(0, [this] {
                    if (firstPaintDoneNs < 0)
                        firstPaintDoneNs = clock->nsecsElapsed();
                });
            }
        }
        return false;
    }
};

void pressCaptureKey(Display* display) {
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
    const KeyCode s = XKeysymToKeycode(display, XK_s);
    XTestFakeKeyEvent(display, control, True, 0);
    XTestFakeKeyEvent(display, alt, True, 0);
    XTestFakeKeyEvent(display, s, True, 0);
    XTestFakeKeyEvent(display, s, False, 0);
    XTestFakeKeyEvent(display, alt, False, 0);
    XTestFakeKeyEvent(display, control, False, 0);
    XFlush(display);
}

void spin(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double keyToFirstPaint(Display* display, PaintWatch& watch, QElapsedTimer& clock) {
    watch.firstPaintDoneNs = -1;
    const qint64 start = clock.nsecsElapsed();
    pressCaptureKey(display);
    QElapsedTimer limit;
    limit.start();
    while (watch.firstPaintDoneNs < 0 && limit.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double ms = (watch.firstPaintDoneNs - start) / 1e6;
    CaptureController::shared().close();
    spin(300);
    return ms;
}

double paintMs(CaptureSurface& surface, double ratio) {
    QImage image((QSizeF(surface.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QElapsedTimer timer;
    double best = 1e9;
    for (int i = 0; i < 10; ++i) {
        timer.start();
        QPainter painter(&image);
        CapturePainter::paint(surface, painter);
        painter.end();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!display || !screen) {
        std::fprintf(stderr, "capture bench: needs an X display\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    PaintWatch watch;
    watch.clock = &clock;
    app.installEventFilter(&watch);
    GlobalKeys::shared().grab(XK_s, GlobalKeys::control | GlobalKeys::alt, 3);
    QObject::connect(&GlobalKeys::shared(), &GlobalKeys::pressed, [](quint32 id) {
        if (id == 3)
            CaptureController::shared().begin();
    });
    const QSize size = ScreenSpace::nativeGeometry(screen).size();
    std::printf("screen %d×%d\n", size.width(), size.height());
    for (int i = 0; i < 6; ++i)
        std::printf("capture %d: key → first paint %.1f ms\n", i + 1, keyToFirstPaint(display, watch, clock));

    QImage backdrop(size, QImage::Format_ARGB32);
    backdrop.fill(QColor(120, 140, 160));
    CaptureSurface surface(backdrop, screen, {});
    surface.setSelection(ScreenSpace::frame(screen).adjusted(300, 200, -300, -200));
    std::printf("one paint at the screen's %d×%d: %.2f ms\n", size.width(), size.height(),
                paintMs(surface, 1));
    QImage big(3840, 2160, QImage::Format_ARGB32);
    big.fill(QColor(120, 140, 160));
    CaptureSurface large(big, screen, {});
    large.setSelection(ScreenSpace::frame(screen).adjusted(300, 200, -300, -200));
    std::printf("one paint at 3840×2160 pixels: %.2f ms\n",
                paintMs(large, 3840.0 / ScreenSpace::frame(screen).width()));

    surface.show();
    spin(200);
    surface.beginTracking();
    spin(100);
    const int before = watch.paints;
    spin(1000);
    std::printf("paints in one idle second of hover ticks: %d\n", watch.paints - before);
    surface.hide();

    for (const QSize pixels : {QSize(1920, 1080), QSize(3840, 2160)}) {
        QImage shot(pixels, QImage::Format_ARGB32);
        shot.fill(Qt::white);
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = (y * 13) % 50; x < shot.width(); x += 50)
                shot.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        QElapsedTimer timer;
        timer.start();
        CaptureResults::commit(CaptureController::shared(), shot, std::nullopt, false);
        std::printf("commit of %d×%d: %.1f ms\n", pixels.width(), pixels.height(),
                    timer.nsecsElapsed() / 1e6);
    }
    XCloseDisplay(display);
    return 0;
}
