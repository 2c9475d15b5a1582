/*
 * Draws one capture surface off the screen in a chosen state, saves it as a PNG and answers with a
 * single line of text. The backdrop is a synthetic picture or a real grab; prepare() puts a
 * surface on it and applies the options, the picture is drawn once or twice, and the bytes are
 * written last. The steps of prepare() build on each other: the selection must exist before it can
 * be shortened, and must have its final shape before the in-place sample is cut from it. A failure
 * at any stage ends the run with its own message.
 */
#include "probes/CapturePreviewRenderer.h"

#include "capture/CaptureSurface.h"
#include "capture/OverlayActions.h"
#include "capture/SelectionGeometry.h"
#include "capture/SurfaceControl.h"
#include "editor/CropAspect.h"
#include "platform/AtomicFile.h"
#include "platform/ScreenGrab.h"
#include "platform/ScreenSpace.h"
#include "translation/TranslatedImage.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

using Options = CapturePreviewRenderer::Options;

QImage filled(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A block given with its origin at the picture's bottom-left corner.
void paintBlock(QImage& image, const QRectF& upward, const QColor& colour) {
    QPainter painter(&image);
    // Turns the upward y into the painter's downward one. In a picture 1800 high, a block at y 600
    // with height 840 starts 1800 − 600 − 840 = 360 from the top.
    painter.fillRect(QRectF(upward.x(), image.height() - upward.y() - upward.height(),
                            upward.width(), upward.height()),
                     colour);
}

// The screen's size in points, each side rounded; none when a side rounds to nothing.
std::optional<QSize> roundedSize(const QScreen* screen, double scale) {
    if (!screen)
        return std::nullopt;
    // The scale is applied before the rounding, so 1280.3 points at scale 2 become 2560.6 and then
    // 2561 pixels, not 2560.
    const QSizeF size = ScreenSpace::frame(screen).size() * scale;
    const int width = int(std::round(size.width()));
    const int height = int(std::round(size.height()));
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return QSize(width, height);
}

std::optional<double> number(const char* name) {
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    bool ok = false;
    const double value = qEnvironmentVariable(name).toDouble(&ok);
    // The text "inf" or "nan" parses as a number, hence the extra test. Unset, unreadable and
    // non-finite values look the same to the caller, who falls back to a default; zero and
    // negative numbers pass.
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

CropAspect aspectTitled(const std::optional<QString>& title) {
    // Titles must match exactly. A missing or unknown title is no error and gives the free shape.
    if (title)
        for (const CropAspect& aspect : CropAspect::allCases())
            if (aspect.title() == *title)
                return aspect;
    return CropAspect::free;
}

// Whenever this returns nothing it has written the reason into the message, which render() hands
// on as its answer.
std::optional<QImage> backdropFor(const Options& options, QScreen* screen, QString* message) {
    if (options.synthetic) {
        const auto picture = options.pale ? CapturePreviewRenderer::nearWhiteImage(screen)
                                          : CapturePreviewRenderer::previewPicture(screen);
        if (!picture)
            *message = QStringLiteral("capture preview: the synthetic picture failed");
        return picture;
    }
    // Asked before the grab, so a missing permission gets its own message and is not reported as a
    // failed grab.
    if (!ScreenGrab::displayAnswers() || !ScreenGrab::permitted()) {
        *message = QStringLiteral("capture preview: NOT GRANTED, nothing to draw");
        return std::nullopt;
    }
    // Qt reads the screen on the main thread, so the grab runs here rather than waiting for
    // a helper thread that could never get it.
    const ScreenGrab::Answer answer = ScreenGrab::areaImage(ScreenSpace::frame(screen), screen, false);
    // The answer holds either a picture or something else, and whatever is not a picture counts as
    // a failure.
    if (const auto* picture = std::get_if<QImage>(&answer))
        return *picture;
    *message = QStringLiteral("capture preview: the grab failed");
    return std::nullopt;
}

// QUILLANE_CAPTURE_SHORT and its companions turn the selection into a low strip across its
// middle.
void makeShort(CapturePreview& preview) {
    // Being set is enough, whatever the value: text that is not a number leaves the height at 30.
    // The companion variables do nothing without this one.
    if (!qEnvironmentVariableIsSet("QUILLANE_CAPTURE_SHORT") || !preview.previewSelection)
        return;
    // The companion for the height wins. After it, the value 1 is taken as a plain switch and
    // keeps 30; it has to be tested before the number, or it would give a strip one point high.
    double height = 30;
    if (const auto given = number("QUILLANE_CAPTURE_SHORT_H"))
        height = *given;
    else if (qEnvironmentVariable("QUILLANE_CAPTURE_SHORT") == QLatin1String("1"))
        height = 30;
    else if (const auto value = number("QUILLANE_CAPTURE_SHORT"))
        height = *value;
    // The width is a ceiling, not a fixed size, and the left edge stays put. A selection at (300,
    // 200) of 400×300 becomes a strip at (300, 335) of 320×30.
    const double widest = number("QUILLANE_CAPTURE_SHORT_W").value_or(320);
    const QRectF s = *preview.previewSelection;
    preview.previewSelection =
        QRectF(s.x(), s.center().y() - height / 2, std::min(widest, s.width()), height);
}

// Three blocks of one character each, translated into three lines of Chinese, painted over the
// selection's cut of the backdrop by the real in-place painter.
void showInPlaceSample(CaptureSurface& surface, const QImage& picture) {
    CaptureState& state = surface.state();
    if (!surface.preview().previewSelection)
        return;
    const QRectF frame = surface.screenFrame();
    const QRectF s = *surface.preview().previewSelection;
    // Pixels per point, taken from the picture itself, because the backdrops differ: the coloured
    // one has two pixels per point and the pale one has one.
    const double sx = picture.width() / frame.width();
    const double sy = picture.height() / frame.height();
    // The selection counts y upwards and the picture downwards, so the distance is measured from
    // the frame's upper edge, which is bottom() here. With a 1440×900 frame, a 2880×1800 picture
    // and a selection at (324, 292.5) of 792×315, the cut starts at (648, 585) and measures
    // 1584×630. Clipping keeps QImage::copy from adding transparent pixels outside the picture.
    const QRect cut = QRectF((s.x() - frame.x()) * sx, (frame.bottom() - s.bottom()) * sy,
                             s.width() * sx, s.height() * sy)
                          .toRect()
                          .intersected(picture.rect());
    if (cut.isEmpty())
        return;
    const QImage base = picture.copy(cut);
    // Boxes, blocks and translations belong together by position, so the three lists must keep the
    // same length and order.
    const QList<QRectF> boxes{{0.06, 0.66, 0.36, 0.14}, {0.06, 0.40, 0.60, 0.14}, {0.06, 0.14, 0.48, 0.14}};
    QList<TextBlock> blocks;
    for (const QRectF& box : boxes)
        blocks.append(TextBlock{QStringLiteral("一"), box, 1});
    const QStringList translations{QStringLiteral("第一块已经译好"), QStringLiteral("第二块正在进来"),
                                   QStringLiteral("第三块还在原文里")};
    const std::optional<QImage> rendered = TranslatedImage::render(base, blocks, translations);
    if (!rendered)
        return;
    // Replaces the reading and the purpose that setUp took from the options, so the sample looks
    // the same whatever text was asked for.
    surface.preview().previewReading = QStringLiteral("one two three");
    state.readingPurpose = CaptureState::ReadingPurpose::hang;
    surface.redraw();
    surface.showInPlaceTranslation(*rendered, translations.join(QLatin1Char('\n')), 0, base, boxes);
}

void setUp(CaptureSurface& surface, const Options& options) {
    CaptureState& state = surface.state();
    // Only the exact word dark gives the dark look; any other given value gives the light one, and
    // no value leaves the surface as it is.
    if (options.appearance)
        surface.setAppearance(*options.appearance == QLatin1String("dark"));
    // Must come before the selection below, which is shaped with the ratio this puts into the
    // state.
    OverlayActions::setAspect(surface, aspectTitled(options.aspectTitle));
    if (options.panel)
        surface.openPanelForTesting(*options.panel);
    surface.preview().previewLong = options.longFrames;
    surface.armForTesting(options.armed);
    surface.preview().previewReading = options.read;
    if (options.translated) {
        state.readingPurpose = CaptureState::ReadingPurpose::translate;
        surface.preview().previewTranslation = options.translated;
    } else {
        state.readingPurpose = CaptureState::ReadingPurpose::hang;
    }
    surface.preview().previewNote = options.note;
    // The colour tool is armed before it gets a hover colour. The taken flag counts only together
    // with a colour.
    if (options.colour) {
        OverlayActions::armColour(surface);
        state.colourHover = *options.colour;
        if (options.colourTaken)
            SurfaceControl::takeColour(surface, *options.colour);
    }
    const QRectF frame = surface.screenFrame();
    if (options.selected) {
        // Opposite corners of a centred area, 55% of the frame's width and 35% of its height. On a
        // 1440×900 frame at the origin they are (324, 292.5) and (1116, 607.5); a fixed ratio may
        // then change the shape. A selection takes precedence over the hovered window.
        const QPointF from(frame.center().x() - 0.275 * frame.width(),
                           frame.center().y() - 0.175 * frame.height());
        surface.preview().previewSelection = SelectionGeometry::rectangle(
            from, from + QPointF(0.55 * frame.width(), 0.35 * frame.height()), state.aspect.ratio(),
            frame);
    } else if (options.hovered) {
        surface.preview().previewHighlight = QRectF(frame.x() + 120, frame.y() + 200,
                                        std::round(frame.width() * 0.62),
                                        std::round(frame.height() * 0.52));
    }
    surface.redraw();
}

QImage drawn(CaptureSurface& surface) {
    const double ratio = surface.captureScreen()->devicePixelRatio();
    // The picture is sized in device pixels, so 1440×900 points at ratio 2 need 2880×1800. Setting
    // the same ratio on the image lets render() go on drawing in points, and the fill is needed
    // because a new QImage holds undefined pixels.
    QImage image((QSizeF(surface.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    surface.render(&image);
    return image;
}

} // namespace

std::optional<QImage> CapturePreviewRenderer::previewPicture(const QScreen* screen) {
    const std::optional<QSize> size = roundedSize(screen, 2);
    if (!size)
        return std::nullopt;
    QImage image = filled(size->width(), size->height(), QColor::fromRgbF(0.96f, 0.96f, 0.95f));
    // The blocks have fixed pixel places and reach 3080 pixels to the right, so a narrower picture
    // cuts them off. A 1440-point screen gives 2880 pixels and shows 400 of the third block's 600.
    paintBlock(image, {240, 600, 1280, 840}, QColor::fromRgbF(0.16f, 0.36f, 0.55f));
    paintBlock(image, {1600, 600, 840, 840}, QColor::fromRgbF(0.85f, 0.32f, 0.26f));
    paintBlock(image, {2480, 600, 600, 840}, QColor::fromRgbF(0.24f, 0.48f, 0.33f));
    paintBlock(image, {240, 240, 2840, 280}, QColor::fromRgbF(0.99f, 0.99f, 0.98f));
    return image;
}

std::optional<QImage> CapturePreviewRenderer::nearWhiteImage(const QScreen* screen) {
    const std::optional<QSize> size = roundedSize(screen, 1);
    if (!size)
        return std::nullopt;
    return filled(size->width(), size->height(), QColor(248, 248, 248));
}

std::unique_ptr<CaptureSurface> CapturePreviewRenderer::prepare(const Options& options,
                                                                const QImage& backdrop,
                                                                QScreen* screen) {
    auto surface = std::make_unique<CaptureSurface>(backdrop, screen, QList<PickableWindow>{});
    // The order is fixed: setUp makes the selection, makeShort trims it, and the sample further
    // down is cut from whatever is left.
    setUp(*surface, options);
    makeShort(surface->preview());
    // Only the reveal needs the clock of a surface in a window: an in-place answer shown
    // outside one is drawn whole, every box translated.
    if (options.reveal)
        surface->setInWindow(true);
    if (options.inPlace)
        showInPlaceSample(*surface, backdrop);
    return surface;
}

QString CapturePreviewRenderer::render(const Options& options) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QStringLiteral("capture preview: no screen");
    QString message;
    const std::optional<QImage> picture = backdropFor(options, screen, &message);
    if (!picture)
        return message;
    const std::unique_ptr<CaptureSurface> surface = prepare(options, *picture, screen);
    // The first drawing starts a card's reveal, and is its picture at 0 s; the sleep lets
    // its clock run with nothing else turning.
    QImage image = drawn(*surface);
    // A reveal of 0 keeps the first drawing. A value of 0.4 sleeps 400000 microseconds and
    // replaces it with a second one.
    if (options.reveal && *options.reveal > 0) {
        QThread::usleep(qint64(*options.reveal * 1e6));
        image = drawn(*surface);
    }
    if (image.isNull())
        return QStringLiteral("capture preview: no bitmap");
    QByteArray png;
    QBuffer buffer(&png);
    // The PNG is finished in memory first, so a failed encoding leaves the target file untouched.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return QStringLiteral("capture preview: no png");
    QString error;
    // Mode 0600 lets only the owner read the file, which may hold a picture of the real screen.
    if (!AtomicFile::write(options.to, png, 0600, &error))
        return QStringLiteral("capture preview: could not write %1 — %2").arg(options.to, error);
    // The reported size is in device pixels, not in points.
    return QStringLiteral("capture preview: %1×%2 → %3")
        .arg(image.width())
        .arg(image.height())
        .arg(options.to);
}

} // namespace quillane
