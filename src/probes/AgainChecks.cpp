/*
 * Tests repeating the last capture and reports it as one comma-joined line, where an item says ok
 * or WRONG with what was found. The stored capture is cleared first, because the first item needs
 * nothing remembered; the second item stores an area, which the again chip needs in order to
 * appear. Most steps work on a test surface of their own, but the pill check goes on with the
 * surface whose chip was pressed. If that chip is missing, the line ends early without the items
 * after it.
 */
#include "probes/AgainChecks.h"

#include "capture/CaptureSurface.h"
#include "capture/LastCapture.h"
#include "platform/ScreenSpace.h"
#include "probes/HarnessKit.h"
#include "probes/SurfaceDriver.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QStringList>

namespace quillane {

namespace {

using K = HarnessKit;

// Fractions are dropped for the report only. buttonItem compares the full values, so a height of
// 26.4 is passed on as 26 and still fails.
QString whole(const QRectF& r) {
    return K::sizeText(qint64(r.width()), qint64(r.height()));
}
QString cut(double x) {
    return QString::number(qint64(x));
}

// Must run while nothing is stored. A surface with no shot bar at all counts as hidden, the same
// as a bar whose again rectangle is empty; the key is then tried as well, since it could fire
// without a chip.
QString hiddenUntilUsed() {
    const auto first = SurfaceDriver::testSurface();
    const auto bar = first->shotBarOnScreen();
    const bool hidden = !bar || bar->again.isEmpty();
    bool fired = false;
    first->requests.onAgain = [&fired] { fired = true; };
    SurfaceDriver::key(*first, 0, QStringLiteral("a"));
    SurfaceDriver::settle();
    return (hidden ? QStringLiteral("hidden until used ok")
                   : QStringLiteral("hidden until used WRONG (shown with nothing to repeat)")) +
           QStringLiteral(", ") +
           (!fired ? QStringLiteral("A silent until used ok")
                   : QStringLiteral("A silent until used WRONG (fired with nothing to repeat)"));
}

// Leaves the area stored on purpose: the button check later in againLine needs a remembered
// capture.
QString remembers(const QRectF& region) {
    LastCapture::remember(LastCapture::Kind::area, region);
    return AgainChecks::remembersItem(LastCapture::stored(), region);
}

// Puts the area back with restore, with no dragging, then double-clicks its middle. The selection
// is copied before the click, so what the click does to the surface can't change the first
// verdict.
QString frameBackAndDoubleClick(const QRectF& region) {
    const auto second = SurfaceDriver::testSurface();
    std::optional<QRectF> finished;
    second->requests.onFinish = [&finished](const QRectF& rect) { finished = rect; };
    second->restore(region);
    const std::optional<QRectF> selection = second->state().selection;
    const bool bar = second->shotBarOnScreen().has_value();
    const QString back = selection == region && bar
                             ? QStringLiteral("frame back ok")
                             : QStringLiteral("frame back WRONG (region %1, shot bar %2)")
                                   .arg(K::optionalRectText(selection),
                                        bar ? QStringLiteral("there") : QStringLiteral("gone"));
    // The region is in screen coordinates, so its centre is converted to the surface's own before
    // the click.
    SurfaceDriver::click(*second, SurfaceDriver::surfacePoint(*second, region.center()), 2);
    SurfaceDriver::settle();
    const QString taken = finished == region
                              ? QStringLiteral("double-click takes it ok")
                              : QStringLiteral("double-click takes it WRONG (finished %1)")
                                    .arg(K::optionalRectText(finished));
    return back + QStringLiteral(", ") + taken;
}

// Neighbours may touch: with the read chip ending at 200, an again chip from 200 to 230 and an
// edit chip starting at 230 pass. The height must be exactly 26, the width at least 30.
QString buttonItem(const CaptureSurface::ShotBarOnScreen& bar, bool pressed) {
    const bool inside = bar.capsule.contains(bar.again);
    const bool afterRead = bar.again.left() >= bar.read.right();
    const bool beforeEdit = bar.edit.left() >= bar.again.right();
    const bool sized = bar.again.height() == 26 && bar.again.width() >= 30;
    const QString item = QStringLiteral("button ") + whole(bar.again) + u' ';
    if (pressed && inside && afterRead && beforeEdit && sized)
        return item + QStringLiteral("ok");
    return item + QStringLiteral(
                      "WRONG (pressed %1, inside %2, after 选文字 %3, before 编辑 %4, sized %5)")
                      .arg(K::boolText(pressed), K::boolText(inside), K::boolText(afterRead),
                           K::boolText(beforeEdit), K::boolText(sized));
}

QStringList keyItems(const QRectF& region) {
    const auto fourth = SurfaceDriver::testSurface();
    bool fired = false;
    // The callback is kept in this surface's own requests, so it takes a plain pointer and leaves
    // ownership with `fourth`.
    CaptureSurface* surface = fourth.get();
    // Standing in for the controller, which answers Again by putting the area back.
    fourth->requests.onAgain = [&fired, surface, region] {
        fired = true;
        surface->restore(region);
    };
    SurfaceDriver::key(*fourth, 0, QStringLiteral("a"));
    SurfaceDriver::settle();
    const bool lit = fourth->state().againShowing;
    // Looks a second time after half a second, so a light that only flashes on the key press
    // fails.
    SurfaceDriver::settle(0.5);
    const bool later = fourth->state().againShowing;
    // The same size moved 40 to the right: the light has to go out for a frame that differs in
    // position alone.
    fourth->selectForTesting(region.translated(40, 0));
    const bool out = !fourth->state().againShowing;
    return {
        fired ? QStringLiteral("A takes it too ok")
              : QStringLiteral("A takes it too WRONG (the key did nothing)"),
        lit && later ? QStringLiteral("A lights it ok")
                     : QStringLiteral("A lights it WRONG (lit %1, half a second later %2)")
                           .arg(K::boolText(lit), K::boolText(later)),
        out ? QStringLiteral("a new frame puts it out ok")
            : QStringLiteral(
                  "a new frame puts it out WRONG (still lit over a frame it did not bring back)"),
    };
}

// Takes the surface from a fresh selection to a finished reading and translation, then measures
// the reading bar. `bar` is the shot bar measured earlier, so the Done pill is compared with where
// the read chip stood before the reading.
QString pillAtEnd(CaptureSurface& third, const CaptureSurface::ShotBarOnScreen& bar,
                  const QRectF& region) {
    third.selectForTesting(region);
    third.takeBarClick(SurfaceDriver::surfacePoint(
        third, QPointF(bar.presentation.left() + 12, bar.presentation.center().y())));
    SurfaceDriver::settle(0.05);
    third.showReading(QStringLiteral("one\ntwo"));
    third.showTranslation(QStringLiteral("一\n二"));
    const auto reading = third.readingBarOnScreen();
    if (!reading)
        return QStringLiteral("pill at the end WRONG (no pill on a reading)");
    return AgainChecks::pillAtEndItem(reading->capsule, reading->done, bar.read);
}

} // namespace

QString AgainChecks::remembersItem(const std::optional<LastCapture>& readBack,
                                   const QRectF& region) {
    if (!readBack)
        return QStringLiteral("remembers WRONG (got nothing)");
    // QRectF compares with a small tolerance, so tiny rounding in storage doesn't fail the item.
    // An area must also carry no window.
    if (readBack->kind == LastCapture::Kind::area && readBack->rect == region &&
        !readBack->windowID)
        return QStringLiteral("remembers ok");
    return QStringLiteral("remembers WRONG (got %1 %2)")
        .arg(LastCapture::name(readBack->kind), K::rectText(readBack->rect));
}

// With the capsule ending at 500, a pill ending at 488 has an inset of 12 and passes; one ending
// at 492 has 8 and fails. The report drops fractions, so a failing inset of 18.4 is shown as 18.
QString AgainChecks::pillAtEndItem(const QRectF& capsule, const QRectF& done, const QRectF& read) {
    const double inset = capsule.right() - done.right();
    if (inset > 8 && inset < 18 && done.left() > read.right())
        return QStringLiteral("pill at the end ok");
    return QStringLiteral(
               "pill at the end WRONG (pill %1…%2, capsule ends %3 (inset %4), 选文字 ends at %5)")
        .arg(cut(done.left()), cut(done.right()), cut(capsule.right()), cut(inset),
             cut(read.right()));
}

QString AgainChecks::againLine() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !SurfaceDriver::blankImage())
        return QStringLiteral("capture again: no screen");
    const std::optional<LastCapture> saved = LastCapture::stored();
    // Runs at each return below, the early one too. `saved` is declared first and so outlives the
    // guard; when nothing was stored at the start, nothing is stored again.
    const auto putBack = qScopeGuard([&saved] { LastCapture::store(saved); });
    LastCapture::store(std::nullopt);

    const QRectF frame = ScreenSpace::frame(screen);
    const QRectF region(frame.x() + 120, frame.y() + 90, 320, 180);
    // A braced list is evaluated from left to right, which this relies on: hiddenUntilUsed has to
    // finish before remembers stores the area.
    QStringList items{hiddenUntilUsed(), remembers(region), frameBackAndDoubleClick(region)};

    const auto third = SurfaceDriver::testSurface();
    bool pressed = false;
    third->requests.onAgain = [&pressed] { pressed = true; };
    // Measured before the press, because the press may change the bar; buttonItem and pillAtEnd
    // both use this copy.
    const auto bar = third->shotBarOnScreen();
    if (!bar || bar->again.isEmpty()) {
        items << QStringLiteral("button WRONG (not there once something was remembered)");
        return QStringLiteral("capture again: ") + items.join(QStringLiteral(", "));
    }
    third->takeBarClick(SurfaceDriver::surfacePoint(*third, bar->again.center()));
    SurfaceDriver::settle();
    items << buttonItem(*bar, pressed) << keyItems(region) << pillAtEnd(*third, *bar, region);
    return QStringLiteral("capture again: ") + items.join(QStringLiteral(", "));
}

} // namespace quillane
