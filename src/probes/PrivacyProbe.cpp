/*
 * Shows two coloured squares on the primary screen, has three methods picture them one after
 * another, and passes only if each picture reads as hidden and the line panel follows the setting
 * too. Each method ends in optional counts, where none means that no picture was had, and the
 * verdicts are worked out from those. The panel and the keeping out come from hooks that the shell
 * must have filled before the run. The program's own grab hides windows for a moment, so it has to
 * put them back before the other two methods look.
 */
#include "probes/PrivacyProbe.h"

#include "platform/Defaults.h"
#include "platform/ScreenGrab.h"
#include "platform/ScreenSpace.h"
#include "probes/PrivacyPixels.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <xcb/xcb.h>

namespace quillane {

namespace {

using Counts = PrivacyPixels::Counts;
const QString hideKey = QStringLiteral("hideFromScreenCapture");

std::unique_ptr<QWidget> square(const QColor& colour, const QRect& frame) {
    // Bypassing the window manager keeps it from moving or framing the square, and staying on top
    // keeps other windows from covering the colour.
    auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                                         Qt::BypassWindowManagerHint);
    window->setAutoFillBackground(true);
    QPalette fill = window->palette();
    fill.setColor(QPalette::Window, colour);
    window->setPalette(fill);
    window->setGeometry(frame);
    return window;
}

void runFor(int ms) {
    // Events are processed during the wait because Qt paints from them; a plain sleep would leave
    // the squares undrawn.
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// This program's own grab, leaving out the windows that are kept out, as a capture does.
std::variant<Counts, QString> ownGrab(QScreen* screen) {
    const QList<QWidget*> keptOut = PrivacyProbe::shell().windowsLeftOut();
    for (QWidget* window : keptOut)
        window->hide();
    // Hiding is a request to the X server, so it is flushed and the screen gets 200 ms to redraw
    // before the grab.
    QApplication::sync();
    runFor(200);
    // The answer is kept and looked at only after the windows are shown again, so a failed grab
    // brings them back as well.
    const ScreenGrab::Answer answer = ScreenGrab::areaImage(ScreenSpace::frame(screen), screen, false);
    for (QWidget* window : keptOut)
        window->show();
    // Back on the screen before the other methods look at it.
    QApplication::sync();
    runFor(600);
    if (const auto* error = std::get_if<ScreenGrabError>(&answer))
        return error->text();
    return PrivacyPixels::tally(std::get<QImage>(answer));
}

// A plain read of the root window over XCB: what is on the screen, nothing left out.
std::optional<Counts> rootRead(QScreen* screen) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // There is no X11 interface when the application runs on another platform, and so no picture.
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The root window is measured in native pixels, not in Qt's scaled points.
    const QRect area = ScreenSpace::nativeGeometry(screen);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, area.x(), area.y(), area.width(), area.height(), ~0u),
        nullptr);
    if (!reply)
        return std::nullopt;
    std::optional<Counts> counts;
    // Each pixel must take four bytes, so 1920 × 1080 needs 8,294,400; a shorter reply leaves the
    // counts empty and is not read.
    if (xcb_get_image_data_length(reply) >= area.width() * area.height() * 4) {
        // The image uses the reply's memory without copying it, so the tally has to be done before
        // the reply is freed.
        const QImage picture(xcb_get_image_data(reply), area.width(), area.height(), area.width() * 4,
                             QImage::Format_RGB32);
        counts = PrivacyPixels::tally(picture);
    }
    free(reply);
    return counts;
}

// ffmpeg's x11grab, with a fixed argument list, into a private folder.
std::optional<Counts> toolShot(QScreen* screen) {
    // The folder and the picture in it are removed when this object goes, on each way out.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quillane-privacy-XXXXXX"));
    if (!folder.isValid())
        return std::nullopt;
    const QRect area = ScreenSpace::nativeGeometry(screen);
    // x11grab takes the screen's corner after the display name: ":0" with a screen at 1920, 0
    // becomes ":0+1920,0".
    const QString display = qEnvironmentVariable("DISPLAY") +
                            QStringLiteral("+%1,%2").arg(area.x()).arg(area.y());
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("x11grab"), QStringLiteral("-video_size"),
                  QStringLiteral("%1x%2").arg(area.width()).arg(area.height()), QStringLiteral("-i"), display,
                  QStringLiteral("-frames:v"), QStringLiteral("1"),
                  folder.filePath(QStringLiteral("quillane-privacy-shot.png"))});
    // A missing ffmpeg, or one still running after 20 seconds, counts as no picture.
    if (!ffmpeg.waitForStarted(5000) || !ffmpeg.waitForFinished(20000))
        return std::nullopt;
    // Stays empty until a picture has been read, which keeps "no picture" apart from a picture
    // with no green in it.
    std::optional<Counts> counts;
    for (const QString& name : QDir(folder.path()).entryList({QStringLiteral("quillane-privacy-shot*.png")}, QDir::Files)) {
        const QImage picture(folder.filePath(name));
        if (picture.isNull())
            continue;
        counts = counts.value_or(Counts{});
        *counts += PrivacyPixels::tally(picture);
    }
    return counts;
}

QString withCounts(const QString& line, const std::optional<Counts>& counts) {
    if (!counts)
        return line;
    return line + QStringLiteral(", green %1 px, magenta %2 px").arg(counts->visible).arg(counts->hidden);
}

} // namespace

PrivacyProbe::Shell& PrivacyProbe::shell() {
    // One set of hooks for the whole program, handed out by reference so that the shell can fill
    // it in place.
    static Shell hooks;
    return hooks;
}

QStringList PrivacyProbe::windowCheck() {
    Defaults& defaults = Defaults::shared();
    // Empty means that the key was not stored at all; it is then removed at the end, not written
    // back with some value.
    const std::optional<QVariant> remembered =
        defaults.contains(hideKey) ? std::optional(defaults.value(hideKey)) : std::nullopt;
    defaults.set(hideKey, true);
    // Made after the setting is turned on, since the first check is about a panel that is born
    // hidden.
    const std::unique_ptr<QWidget> panel = shell().makeLinePanel();
    const bool hiddenAtBirth = shell().isKeptOut(panel.get());
    // The panel follows the setting the moment it changes: nothing to apply.
    defaults.set(hideKey, false);
    const bool restored = !shell().isKeptOut(panel.get());
    // Put back after both readings, so the user's own choice cannot affect either of them.
    if (remembered)
        defaults.set(hideKey, *remembered);
    else
        defaults.remove(hideKey);
    defaults.sync();
    // The first string is the report line; the second is "ok" or empty and serves the caller as
    // the result.
    return {QStringLiteral("privacy window: ") + (hiddenAtBirth ? QStringLiteral("hidden at birth") : QStringLiteral("WRONG AT BIRTH")) +
            QStringLiteral(", ") + (restored ? QStringLiteral("restored") : QStringLiteral("NOT RESTORED")),
            hiddenAtBirth && restored ? QStringLiteral("ok") : QString()};
}

std::optional<QString> PrivacyProbe::run() {
    const Shell& hooks = shell();
    // All four are called further on, and calling an empty std::function throws.
    if (!hooks.makeLinePanel || !hooks.setKeptOut || !hooks.isKeptOut || !hooks.windowsLeftOut)
        return std::nullopt;
    QStringList lines;
    lines << QStringLiteral("privacy default: sharingType raw %1").arg(hooks.normalSharingType);
    const bool permitted = ScreenGrab::permitted();
    lines << (permitted ? QStringLiteral("privacy permission: granted") : QStringLiteral("privacy permission: NOT GRANTED"));
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || QGuiApplication::platformName() != QStringLiteral("xcb")) {
        lines << QStringLiteral("privacy probe: NO SCREEN");
        return lines.join(QLatin1Char('\n'));
    }
    const QPoint middle = screen->availableGeometry().center();
    // The squares stand 80 apart around the middle: with the middle at x 960, green covers 770 to
    // 920 and magenta 1000 to 1150.
    auto green = square(QColor(0, 255, 0), QRect(middle.x() - 150 - 40, middle.y() - 75, 150, 150));
    auto magenta = square(QColor(255, 0, 255), QRect(middle.x() + 40, middle.y() - 75, 150, 150));
    // Being set is enough, even to an empty value; the magenta square is then left as any other
    // window.
    const bool flagged = !qEnvironmentVariableIsSet("QUILLANE_PRIVACY_NOFLAG");
    // Marked before it is shown, so the square is never on the screen without the mark.
    if (flagged)
        hooks.setKeptOut(magenta.get(), true);
    lines << (flagged ? QStringLiteral("privacy flag: .none") : QStringLiteral("privacy flag: left at default"));
    green->show();
    magenta->show();
    runFor(600);

    // Stays empty without permission or after a failed grab; the verdict is then NOT CAPTURED and
    // the whole probe fails.
    std::optional<Counts> kit;
    if (permitted) {
        const auto grabbed = ownGrab(screen);
        if (const QString* failure = std::get_if<QString>(&grabbed))
            lines << QStringLiteral("privacy kit: FAILED ") + *failure;
        else
            kit = std::get<Counts>(grabbed);
    }
    const std::optional<Counts> root = rootRead(screen);
    const std::optional<Counts> tool = toolShot(screen);
    // The order is own grab, root window, ffmpeg, and the three report lines below index it that
    // way.
    const QString verdicts[] = {PrivacyPixels::verdict(kit), PrivacyPixels::verdict(root), PrivacyPixels::verdict(tool)};
    lines << withCounts(QStringLiteral("privacy kit: ") + verdicts[0], kit);
    lines << withCounts(QStringLiteral("privacy cgwindow: ") + verdicts[1], root);
    lines << withCounts(QStringLiteral("privacy screencapture: ") + verdicts[2], tool);
    green->hide();
    magenta->hide();

    const QStringList window = windowCheck();
    lines << window[0];
    // The text must be exactly "hidden", so a method that got no picture fails the probe just as a
    // visible magenta square does.
    const bool pass = !window[1].isEmpty() && std::all_of(std::begin(verdicts), std::end(verdicts),
                                                          [](const QString& v) { return v == u"hidden"; });
    lines << (pass ? QStringLiteral("privacy probe: PASS") : QStringLiteral("privacy probe: FAIL")) +
                 QStringLiteral(" — a real screen recording (with the desktop's own screen recorder) still wants a look on this machine");
    return lines.join(QLatin1Char('\n'));
}

} // namespace quillane
