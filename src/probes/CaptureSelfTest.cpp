#include "probes/CaptureSelfTest.h"

#include "capture/CaptureSurface.h"
#include "capture/WindowPick.h"
#include "capture/SelectionGeometry.h"
#include "capture/SurfaceControl.h"
#include "editor/CropAspect.h"
#include "platform/AtomicFile.h"
#include "platform/ScreenGrab.h"
#include "platform/ScreenSpace.h"
#include "probes/AgainChecks.h"
#include "probes/BarChipChecks.h"
#include "probes/CardChecks.h"
#include "probes/ColourChecks.h"
#include "probes/DoneBarChecks.h"
#include "probes/GrabComparison.h"
#include "probes/HarnessKit.h"
#include "probes/LanguageMenuChecks.h"
#include "probes/LongChecks.h"
#include "probes/ReadingChecks.h"
#include "probes/SelectionChecks.h"
#include "probes/StyleCheck.h"
#include "probes/TextRuleChecks.h"
#include "probes/TranslateProbe.h"
#include "probes/WindowChoiceChecks.h"
#include "translation/TranslatedImage.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

// An X display answers: the offscreen platform has nothing to grab.
bool displayAnswers() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

QImage filled(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A block given with its origin at the picture's bottom-left corner.
void paintBlock(QImage& image, const QRectF& upward, const QColor& colour) {
    QPainter painter(&image);
    painter.fillRect(QRectF(upward.x(), image.height() - upward.y() - upward.height(),
                            upward.width(), upward.height()),
                     colour);
}

std::optional<double> number(const char* name) {
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    bool ok = false;
    const double value = qEnvironmentVariable(name).toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

CropAspect aspectTitled(const std::optional<QString>& title) {
    if (title)
        for (const CropAspect& aspect : CropAspect::allCases())
            if (aspect.title() == *title)
                return aspect;
    return CropAspect::free;
}

std::optional<QImage> backdropFor(const CaptureSelfTest::PreviewOptions& options, QScreen* screen,
                                  QString* message) {
    if (options.synthetic) {
        const auto picture = options.pale ? CaptureSelfTest::nearWhiteImage(screen)
                                          : CaptureSelfTest::previewPicture(screen);
        if (!picture)
            *message = QStringLiteral("capture preview: the synthetic picture failed");
        return picture;
    }
    if (!ScreenGrab::permitted()) {
        *message = QStringLiteral("capture preview: NOT GRANTED, nothing to draw");
        return std::nullopt;
    }
    // Qt reads the screen on the main thread, so the grab runs here rather than waiting for
    // a helper thread that could never get it.
    const ScreenGrab::Answer answer = ScreenGrab::areaImage(ScreenSpace::frame(screen), screen, false);
    if (const auto* picture = std::get_if<QImage>(&answer))
        return *picture;
    *message = QStringLiteral("capture preview: the grab failed");
    return std::nullopt;
}

void makeShort(CaptureState& state) {
    if (!qEnvironmentVariableIsSet("QUILLANE_CAPTURE_SHORT") || !state.previewSelection)
        return;
    double height = 30;
    if (const auto given = number("QUILLANE_CAPTURE_SHORT_H"))
        height = *given;
    else if (qEnvironmentVariable("QUILLANE_CAPTURE_SHORT") == QLatin1String("1"))
        height = 30;
    else if (const auto value = number("QUILLANE_CAPTURE_SHORT"))
        height = *value;
    const double widest = number("QUILLANE_CAPTURE_SHORT_W").value_or(320);
    const QRectF s = *state.previewSelection;
    state.previewSelection =
        QRectF(s.x(), s.center().y() - height / 2, std::min(widest, s.width()), height);
}

void showInPlaceSample(CaptureSurface& surface, const QImage& picture, const QRectF& frame) {
    CaptureState& state = surface.state();
    if (!state.previewSelection)
        return;
    const QRectF s = *state.previewSelection;
    const double sx = picture.width() / frame.width();
    const double sy = picture.height() / frame.height();
    const QRect cut = QRectF((s.x() - frame.x()) * sx, (frame.bottom() - s.bottom()) * sy,
                             s.width() * sx, s.height() * sy)
                          .toRect()
                          .intersected(picture.rect());
    if (cut.isEmpty())
        return;
    const QImage base = picture.copy(cut);
    const QList<QRectF> boxes{{0.06, 0.66, 0.36, 0.14}, {0.06, 0.40, 0.60, 0.14}, {0.06, 0.14, 0.48, 0.14}};
    QList<TextBlock> blocks;
    for (const QRectF& box : boxes)
        blocks.append(TextBlock{QStringLiteral("一"), box, 1});
    const QStringList translations{QStringLiteral("第一块已经译好"), QStringLiteral("第二块正在进来"),
                                   QStringLiteral("第三块还在原文里")};
    const std::optional<QImage> rendered = TranslatedImage::render(base, blocks, translations);
    if (!rendered)
        return;
    state.previewReading = QStringLiteral("one two three");
    state.readingPurpose = CaptureState::ReadingPurpose::hang;
    surface.showInPlaceTranslation(*rendered, translations.join(QLatin1Char('\n')), 0, base, boxes);
}

void setUp(CaptureSurface& surface, const CaptureSelfTest::PreviewOptions& options) {
    CaptureState& state = surface.state();
    if (options.appearance)
        surface.setAppearance(*options.appearance == QLatin1String("dark"));
    SurfaceControl::setAspect(surface, aspectTitled(options.aspectTitle));
    if (options.panel)
        surface.openPanelForTesting(*options.panel);
    state.previewLong = options.longFrames;
    surface.armForTesting(options.armed);
    state.previewReading = options.read;
    if (options.translated) {
        state.readingPurpose = CaptureState::ReadingPurpose::translate;
        state.previewTranslation = options.translated;
    } else {
        state.readingPurpose = CaptureState::ReadingPurpose::hang;
    }
    state.previewNote = options.note;
    if (options.colour) {
        SurfaceControl::armColour(surface);
        state.colourHover = *options.colour;
        if (options.colourTaken)
            SurfaceControl::takeColour(surface, *options.colour);
    }
    const QRectF frame = surface.screenFrame();
    if (options.selected) {
        const QPointF from(frame.center().x() - 0.275 * frame.width(),
                           frame.center().y() - 0.175 * frame.height());
        state.previewSelection = SelectionGeometry::rectangle(
            from, from + QPointF(0.55 * frame.width(), 0.35 * frame.height()), state.aspect.ratio(),
            frame);
    } else if (options.hovered) {
        state.previewHighlight = QRectF(frame.x() + 120, frame.y() + 200,
                                        std::round(frame.width() * 0.62),
                                        std::round(frame.height() * 0.52));
    }
    surface.redraw();
}

QImage drawn(CaptureSurface& surface) {
    const double ratio = surface.captureScreen()->devicePixelRatio();
    QImage image((QSizeF(surface.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    surface.render(&image);
    return image;
}

} // namespace

std::optional<QImage> CaptureSelfTest::previewPicture(const QScreen* screen) {
    if (!screen)
        return std::nullopt;
    const QSizeF size = ScreenSpace::frame(screen).size() * 2;
    const int width = int(std::round(size.width()));
    const int height = int(std::round(size.height()));
    if (width <= 0 || height <= 0)
        return std::nullopt;
    QImage image = filled(width, height, QColor::fromRgbF(0.96f, 0.96f, 0.95f));
    paintBlock(image, {240, 600, 1280, 840}, QColor::fromRgbF(0.16f, 0.36f, 0.55f));
    paintBlock(image, {1600, 600, 840, 840}, QColor::fromRgbF(0.85f, 0.32f, 0.26f));
    paintBlock(image, {2480, 600, 600, 840}, QColor::fromRgbF(0.24f, 0.48f, 0.33f));
    paintBlock(image, {240, 240, 2840, 280}, QColor::fromRgbF(0.99f, 0.99f, 0.98f));
    return image;
}

std::optional<QImage> CaptureSelfTest::nearWhiteImage(const QScreen* screen) {
    if (!screen)
        return std::nullopt;
    const QSizeF size = ScreenSpace::frame(screen).size();
    const int width = int(std::round(size.width()));
    const int height = int(std::round(size.height()));
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return filled(width, height, QColor(248, 248, 248));
}

std::optional<QString> CaptureSelfTest::run() {
    const bool granted = displayAnswers() && ScreenGrab::permitted();
    QStringList lines{QStringLiteral("capture permission: ") +
                          (granted ? QStringLiteral("granted") : QStringLiteral("NOT GRANTED")),
                      // The run shows no window of its own before this line.
                      windowsLine(WindowPick::windows({}))};
    lines << SelectionChecks::ownLine() << SelectionChecks::ratioLine()
          << SelectionChecks::frameLine() << LongChecks::longLine();
    lines << DoneBarChecks::doneLine() << ReadingChecks::textLine();
    lines << TextRuleChecks::countLine() << TextRuleChecks::languageLine();
    lines << AgainChecks::againLine() << WindowChoiceChecks::chooseLine();
    lines << BarChipChecks::chipsLine();
    lines << TextRuleChecks::inPlaceFitLine();
    lines << LanguageMenuChecks::languagesLine() << StyleCheck::styleLine() << CardChecks::cardLine();
    lines << revealLine();
    lines << ColourChecks::colourLine();
    lines << SelectionChecks::keysLine() << TextRuleChecks::translationAPILine();
    if (!QStandardPaths::findExecutable(QStringLiteral("apertium")).isEmpty())
        lines << TranslateProbe::line();
    lines << GrabComparison::lines(granted);
    return lines.join(QLatin1Char('\n'));
}

QString CaptureSelfTest::windowsLine(const QList<PickableWindow>& windows) {
    QString front = QStringLiteral("none");
    if (!windows.isEmpty()) {
        const PickableWindow& first = windows.first();
        const QRectF& f = first.frame;
        front = (first.owner.isEmpty() ? QStringLiteral("?") : first.owner) + u' ' +
                HarnessKit::sizeText(qint64(f.width()), qint64(f.height())) + QStringLiteral(" at ") +
                QString::number(qint64(f.x())) + u',' + QString::number(qint64(f.y()));
    }
    const auto own = std::count_if(windows.begin(), windows.end(),
                                   [](const PickableWindow& window) { return window.isOwn; });
    return QStringLiteral("capture windows: %1 pickable, front %2, %3 of this app")
        .arg(windows.size())
        .arg(front)
        .arg(own);
}

QString CaptureSelfTest::revealLine() {
    const double length = CaptureSurface::revealLength(4);
    return QStringLiteral("capture reveal: top first, all in ") + HarnessKit::fixed(length, 2) +
           QStringLiteral(" s ") +
           (std::abs(length - 0.345) < 1e-9 ? QStringLiteral("ok") : QStringLiteral("WRONG (expected 0.34)"));
}

std::optional<QString> CaptureSelfTest::render(const PreviewOptions& options) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QStringLiteral("capture preview: no screen");
    QString message;
    const std::optional<QImage> picture = backdropFor(options, screen, &message);
    if (!picture)
        return message;
    CaptureSurface surface(*picture, screen, {});
    setUp(surface, options);
    makeShort(surface.state());
    if (options.reveal || options.inPlace)
        surface.setInWindow(true);
    if (options.inPlace)
        showInPlaceSample(surface, *picture, surface.screenFrame());
    if (options.reveal) {
        drawn(surface);
        QThread::usleep(qint64(std::max(*options.reveal, 0.0) * 1e6));
    }
    const QImage image = drawn(surface);
    if (image.isNull())
        return QStringLiteral("capture preview: no bitmap");
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return QStringLiteral("capture preview: no png");
    QString error;
    if (!AtomicFile::write(options.to, png, 0600, &error))
        return QStringLiteral("capture preview: could not write %1 — %2").arg(options.to, error);
    return QStringLiteral("capture preview: %1×%2 → %3")
        .arg(image.width())
        .arg(image.height())
        .arg(options.to);
}

} // namespace quillane
