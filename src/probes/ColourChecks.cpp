/*
 * Drives the colour picker over a picture that is blue above and red below, so the right answer at
 * each aim is known beforehand. The picker helper arms a surface, aims it and optionally takes the
 * colour; the checks then read its state, sample its drawn picture, or send it a click or a key
 * and record what it hands over. One surface with a colour already taken is shared by several
 * checks, while those that need another state build their own. The taken hex from the shared
 * surface is the expected value for the later checks of Return, the pasteboard and the toolbar.
 */
#include "probes/ColourChecks.h"

#include "capture/CaptureBar.h"
#include "capture/CaptureResults.h"
#include "capture/CaptureSurface.h"
#include "capture/OverlayActions.h"
#include "capture/SurfaceControl.h"
#include "editor/ColourLoupe.h"
#include "editor/ColourSampler.h"
#include "intake/ClipboardWatcher.h"
#include "platform/ScreenSpace.h"
#include "probes/CapturePreviewRenderer.h"
#include "probes/HarnessKit.h"
#include "probes/PixelReads.h"
#include "probes/SurfaceDriver.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QStringList>
#include <cmath>
#include <memory>

namespace quillane {

namespace {

using K = HarnessKit;
using Surface = std::unique_ptr<CaptureSurface>;

constexpr int keyI = 34, keyReturn = 36;

// What a surface hands over: colour texts and pictures taken.
struct Handed {
    QStringList colours;
    // Counts finished picture captures, which must stay at 0 while the picker is in use: a colour
    // must not also be handed over as an image.
    int pictures = 0;
};

// Points to aim at, in surface points with y upwards: top lies in the blue half, bottom in the red
// half, and pale is used over the near-white picture.
struct Aims {
    QPointF top, bottom, pale;
};

// Gives an empty text when no colour is taken; takenHex keeps that case apart as no value, which
// lets the sample check print "nil".
QString hexOf(const CaptureSurface& surface) {
    const auto& result = surface.state().colourResult;
    return result ? ColourSampler::hex(result->colour) : QString();
}

std::optional<QString> takenHex(const CaptureSurface& surface) {
    if (!surface.state().colourResult)
        return std::nullopt;
    return hexOf(surface);
}

Surface lightSurface(const QImage& backdrop) {
    Surface surface = SurfaceDriver::testSurface(backdrop);
    surface->setAppearance(false);
    return surface;
}

// Sets the aim directly in the state, so the surface has to be redrawn here. The path a moving
// pointer takes is exercised separately by wholeRepaint.
void aimAt(CaptureSurface& surface, QPointF point) {
    surface.state().colourHover = point;
    surface.redraw();
}

// A surface over `backdrop` aiming at `point`, the colour there taken when `take`.
Surface picker(const QImage& backdrop, QPointF point, bool take) {
    // The order matters: the picker is armed first, then aimed and drawn, and the colour is taken
    // last at the same point.
    Surface surface = lightSurface(backdrop);
    OverlayActions::armColour(*surface);
    aimAt(*surface, point);
    if (take)
        SurfaceControl::takeColour(*surface, point);
    return surface;
}

// The callbacks keep a reference to handed, so it must live until the last click or key sent to
// the surface has been dealt with.
void record(CaptureSurface& surface, Handed& handed) {
    surface.requests.onFinishColour = [&handed](const QString& hex) { handed.colours.append(hex); };
    surface.requests.onFinish = [&handed](const QRectF&) { ++handed.pictures; };
}

// Samples at y = 170. With the selection made in colourLine, which spans x 90 to 350 and y 90 to
// 250, x = 110 is inside it, x = 90 is on its left edge and x = 400 is beyond it. While the picker
// is on, neither a dimmed surround nor an outline may show, so the three must be nearly equal.
QString flat(CaptureSurface& surface, const QString& label) {
    const QImage picture = SurfaceDriver::picture(surface);
    if (picture.isNull())
        return label + QStringLiteral(" WRONG (nothing drawn)");
    const auto inside = PixelReads::luminance(picture, QPointF(110, 170));
    const auto outside = PixelReads::luminance(picture, QPointF(400, 170));
    const auto edge = PixelReads::luminance(picture, QPointF(90, 170));
    if (!inside || !outside || !edge)
        return label + QStringLiteral(" WRONG (could not read the pixels)");
    if (std::abs(*edge - *outside) < 0.12 && std::abs(*inside - *outside) < 0.08)
        return label + QStringLiteral(" ok");
    return label + QStringLiteral(" WRONG (inside %1, outside %2, edge %3)")
                       .arg(K::fixed(*inside, 2), K::fixed(*outside, 2), K::fixed(*edge, 2));
}

// The colour chip must be the single one picked and the state must be aiming; either alone would
// mean the toolbar and the picker disagree.
QString iArmed(CaptureSurface& surface) {
    const QStringList picked = surface.pickedChipsForTesting();
    const bool aiming = surface.state().colourAiming;
    if (picked == QStringList{QStringLiteral("colour")} && aiming)
        return QStringLiteral("I armed ok");
    return QStringLiteral("I armed WRONG (%1, aiming %2)").arg(K::quotedList(picked), K::boolText(aiming));
}

// Reads the expected colours straight from the backdrop, then also compares them with fixed hex
// values. The second comparison catches a flipped y axis, which would swap blue and red in both
// readings alike and still let them agree.
QString sample(const QImage& twoTone, const Aims& aims, const CaptureSurface& top) {
    auto pictureHex = [&twoTone](QPointF point) {
        const auto around = ColourSampler::neighbourhood(twoTone, point, 0);
        return around ? ColourSampler::hex(around->centreColour) : QString();
    };
    const QString wantedTop = pictureHex(aims.top), wantedBottom = pictureHex(aims.bottom);
    const Surface bottom = picker(twoTone, aims.bottom, true);
    const auto gotTop = takenHex(top), gotBottom = takenHex(*bottom);
    const QString item = QStringLiteral("sample ") + gotTop.value_or(QStringLiteral("nil")) + u'/' +
                         gotBottom.value_or(QStringLiteral("nil")) + u' ';
    if (gotTop == wantedTop && gotBottom == wantedBottom && wantedTop == QLatin1String("#0000FF") &&
        wantedBottom == QLatin1String("#FF0000"))
        return item + QStringLiteral("ok");
    return item + QStringLiteral("WRONG (wanted #0000FF/#FF0000)");
}

// Moves the aim from the blue half to the red one and expects exactly one dirty rectangle,
// covering the whole surface. Several smaller rectangles fail even if together they would cover
// it.
QString wholeRepaint(const QImage& twoTone, const Aims& aims, const QRectF& bounds) {
    const Surface s = picker(twoTone, aims.top, false);
    SurfaceControl::moveAim(*s, aims.bottom);
    const QList<QRectF>& dirty = s->preview().lastDirtyForTesting;
    if (dirty.size() == 1 && dirty.first().contains(bounds))
        return QStringLiteral("whole repaint ok");
    QStringList sizes;
    for (const QRectF& r : dirty)
        sizes.append(K::sizeText(qint64(r.width()), qint64(r.height())));
    return QStringLiteral("whole repaint WRONG (dirty ") + K::quotedList(sizes) + u')';
}

QString loupe() {
    const QString item = QStringLiteral("loupe %1pt ").arg(qint64(ColourLoupe::diameter));
    return item + (ColourLoupe::diameter == 100 ? QStringLiteral("ok") : QStringLiteral("WRONG (expected 100pt)"));
}

// The card must stay 8 pt clear of each screen edge and be no larger than 140×48. Its rectangle
// comes from the state, where it is missing until a card has been placed.
QString card(const CaptureSurface& taken, const QRectF& bounds) {
    const auto card = taken.state().colourCard;
    if (!card)
        return QStringLiteral("card WRONG (never drawn)");
    const bool onScreen = bounds.adjusted(8, 8, -8, -8).contains(*card);
    if (onScreen && card->width() <= 140 && card->height() <= 48)
        return QStringLiteral("card ok");
    return QStringLiteral("card WRONG (on screen %1, %2)")
        .arg(K::boolText(onScreen), K::sizeText(qint64(card->width()), qint64(card->height())));
}

QString pillCheck(CaptureSurface& taken) {
    Handed handed;
    record(taken, handed);
    // The click goes to the middle of the Done box as the toolbar lays it out now, so the check
    // follows the layout instead of relying on fixed coordinates.
    taken.takeBarClick(CaptureBar::layout(taken).done.center());
    SurfaceDriver::settle(0.05);
    // Exactly one text must arrive. A second copy of the same hex fails as well as a missing one.
    if (handed.colours == QStringList{hexOf(taken)} && handed.pictures == 0)
        return QStringLiteral("check ok");
    return QStringLiteral("check WRONG (took %1, pictures %2)").arg(K::quotedList(handed.colours)).arg(handed.pictures);
}

// Sends Return to two surfaces that differ only in whether a colour is taken. The first must hand
// over its hex once; the second, still aiming, must hand over nothing, neither a colour nor a
// picture.
QString returnCheck(const QImage& twoTone, const Aims& aims, const QString& hex) {
    Handed taken, aiming;
    const Surface s5 = picker(twoTone, aims.top, true);
    const Surface s6 = picker(twoTone, aims.top, false);
    record(*s5, taken);
    record(*s6, aiming);
    SurfaceDriver::key(*s5, keyReturn, QStringLiteral("\r"));
    SurfaceDriver::key(*s6, keyReturn, QStringLiteral("\r"));
    SurfaceDriver::settle(0.05);
    if (taken.colours == QStringList{hex} && taken.pictures == 0 && aiming.colours.isEmpty() &&
        aiming.pictures == 0)
        return QStringLiteral("return ok");
    return QStringLiteral("return WRONG (result %1/%2, aiming %3/%4)")
        .arg(K::quotedList(taken.colours))
        .arg(taken.pictures)
        .arg(K::quotedList(aiming.colours))
        .arg(aiming.pictures);
}

// The hex goes onto a pasteboard of this process, never the user's clipboard.
QString pasteboard(const QString& hex) {
    QMimeData board;
    // Older rich text is put there first so that the check can tell whether put replaces the
    // contents. If it merely added the hex, the HTML would still be present and the check would
    // fail.
    board.setHtml(QStringLiteral("<b>left from before</b>"));
    CaptureResults::put(hex, board);
    const QString plain = board.hasText() ? board.text() : QString();
    // The mark is stored as data of its own type beside the text, and its bytes must be exactly
    // "1".
    const bool marked = board.data(ClipboardWatcher::ourWrite) == QByteArrayLiteral("1");
    if (board.hasText() && plain == hex && marked && !board.hasHtml())
        return QStringLiteral("pasteboard ok");
    return QStringLiteral("pasteboard WRONG (read %1, marked %2)")
        .arg(board.hasText() ? plain : QStringLiteral("nil"), K::boolText(marked));
}

QString rings(const QImage& twoTone, const Aims& aims, CaptureSurface& taken) {
    const Surface s7 = picker(twoTone, aims.top, false);
    const QImage aimed = SurfaceDriver::picture(*s7);
    const QImage result = SurfaceDriver::picture(taken);
    // Both points lie on the aim's row, 5 and 12 pt to its right: one where the ring of a taken
    // colour is expected, the other on bare ground past it.
    const QPointF near(aims.top.x() + 5, aims.top.y()), far(aims.top.x() + 12, aims.top.y());
    const auto aimNear = PixelReads::luminance(aimed, near), aimFar = PixelReads::luminance(aimed, far);
    const auto resultNear = PixelReads::luminance(result, near), resultFar = PixelReads::luminance(result, far);
    if (!aimNear || !aimFar || !resultNear || !resultFar)
        return QStringLiteral("rings WRONG (could not read the pixels)");
    // While aiming, the two must look alike, so no ring may be drawn. Once the colour is taken the
    // near one must be lighter by more than 0.3; the difference is signed, so a dark ring fails.
    if (std::abs(*aimNear - *aimFar) < 0.12 && *resultNear - *resultFar > 0.3)
        return QStringLiteral("rings ok");
    return QStringLiteral("rings WRONG (aim %1/%2, result %3/%4)")
        .arg(K::fixed(*aimNear, 2), K::fixed(*aimFar, 2), K::fixed(*resultNear, 2), K::fixed(*resultFar, 2));
}

// On a near-white picture the swatch is almost as light as the card, so its border alone makes it
// visible. The swatch's left edge must be darker than the card by more than 0.2.
QString border(QScreen* screen, const Aims& aims) {
    const std::optional<QImage> pale = CapturePreviewRenderer::nearWhiteImage(screen);
    if (!pale)
        return QStringLiteral("border WRONG (no near-white picture)");
    const Surface s8 = picker(*pale, aims.pale, true);
    const QImage picture = SurfaceDriver::picture(*s8);
    const auto& swatch = s8->state().colourSwatch;
    const auto& card = s8->state().colourCard;
    // Both values stay empty when nothing was drawn or the swatch or card has no place yet, and
    // the one message below covers these cases together with unreadable pixels.
    std::optional<double> rim, panel;
    if (!picture.isNull() && swatch && card) {
        rim = PixelReads::luminance(picture, QPointF(swatch->left(), swatch->center().y()));
        panel = PixelReads::luminance(picture, QPointF(card->left() + 4, card->center().y()));
    }
    if (!rim || !panel)
        return QStringLiteral("border WRONG (could not read the pixels)");
    if (*panel - *rim > 0.2)
        return QStringLiteral("border ok");
    return QStringLiteral("border WRONG (panel %1, rim %2)").arg(K::fixed(*panel, 2), K::fixed(*rim, 2));
}

// Tests the toolbar's layout without drawing it: with a colour taken there must be a line of text,
// and the middle text must be the hex itself.
QString barItem(const QImage& twoTone, const Aims& aims, const QString& hex) {
    const Surface s9 = picker(twoTone, aims.top, true);
    const CaptureBar::Bar bar = CaptureBar::layout(*s9);
    if (!bar.lineText.isEmpty() && bar.middleText == hex)
        return QStringLiteral("bar ok");
    return QStringLiteral("bar WRONG (line [%1], middle [%2])").arg(bar.lineText, bar.middleText);
}

} // namespace

std::optional<QImage> ColourChecks::twoToneImage(const QScreen* screen) {
    if (!screen)
        return std::nullopt;
    const QSizeF size = ScreenSpace::frame(screen).size();
    const int width = int(std::round(size.width())), height = int(std::round(size.height()));
    // A null screen and a size that rounds to zero both give no picture, which colourLine reports
    // as "no screen".
    if (width <= 0 || height <= 0)
        return std::nullopt;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // Red fills everything and blue is then laid over the upper rows. With an odd height of 901
    // the blue part gets 451 rows and the red 450.
    image.fill(QColor(255, 0, 0));
    // Rows from height / 2 upwards (y-up) are the top `height - height / 2` rows here.
    QPainter(&image).fillRect(QRect(0, 0, width, height - height / 2), QColor(0, 0, 255));
    return image;
}

QString ColourChecks::colourLine() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const std::optional<QImage> twoTone = twoToneImage(screen);
    if (!screen || !twoTone)
        return QStringLiteral("capture colour: no screen");
    const QRectF bounds(QPointF(0, 0), ScreenSpace::frame(screen).size());
    const double H = bounds.height();
    // On a screen 900 pt high the aims are at y = 780, 120 and 700. They keep away from the
    // samples at y = 170 that the flatness checks read.
    const Aims aims{QPointF(320, H - 120), QPointF(320, 120), QPointF(420, H - 200)};

    QStringList items;
    const Surface s1 = lightSurface(*twoTone);
    // The rectangle is written in surface points, but selectForTesting takes global ones, so the
    // screen's origin is added.
    s1->selectForTesting(QRectF(90, 90, 260, 160).translated(s1->screenFrame().topLeft()));
    // Each key is tested before it is first sent. If it cannot be turned into a Qt key the whole
    // line ends here, since the checks after it would fail for a reason unrelated to the picker.
    if (!SurfaceDriver::qtKey(keyI))
        return QStringLiteral("capture colour: WRONG (no key event)");
    SurfaceDriver::key(*s1, keyI, QStringLiteral("i"));
    items << iArmed(*s1) << flat(*s1, QStringLiteral("aiming flat"));

    // Kept until the end of the run, because the rings check draws it again after the card and
    // pill checks have used it.
    const Surface s2 = picker(*twoTone, aims.top, true);
    const QString hex = hexOf(*s2);
    items << sample(*twoTone, aims, *s2) << wholeRepaint(*twoTone, aims, bounds) << loupe()
          << flat(*s2, QStringLiteral("result flat")) << card(*s2, bounds) << pillCheck(*s2);
    if (!SurfaceDriver::qtKey(keyReturn))
        return QStringLiteral("capture colour: WRONG (no Return event)");
    items << returnCheck(*twoTone, aims, hex) << pasteboard(hex) << rings(*twoTone, aims, *s2);
    items << border(screen, aims);
    // Recognises the missing near-white picture by the end of the border item's text, so that
    // wording and this one must change together. In that case the toolbar item is left out of the
    // report.
    if (!items.last().endsWith(QLatin1String("(no near-white picture)")))
        items << barItem(*twoTone, aims, hex);
    return QStringLiteral("capture colour: ") + items.join(QStringLiteral(", "));
}

} // namespace quillane
