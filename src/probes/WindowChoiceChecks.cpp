/*
 * Drives capture surfaces with made-up clicks and keys and reports, item by item, whether
 * choosing, taking and editing behave as expected. chooseLine builds one Scene around the primary
 * screen and passes it to three groups of checks, whose items are joined in the order they ran.
 * The surfaces' request callbacks write into local variables, and the checks compare those and the
 * surface's state with fixed expected values. A failed item says WRONG, in most cases with the
 * values seen, so the line alone tells what went astray.
 */
#include "probes/WindowChoiceChecks.h"

#include "capture/CaptureBar.h"
#include "capture/CaptureSurface.h"
#include "capture/OverlayActions.h"
#include "core/CallIfSet.h"
#include "core/Localization.h"
#include "platform/ScreenSpace.h"
#include "probes/HarnessKit.h"
#include "probes/SurfaceDriver.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

namespace quillane {

namespace {

using K = HarnessKit;

// frame, window.frame and smallFrame share the screen's coordinates, while windowPoint is measured
// from the frame's own corner. The two differ as soon as the screen does not start at 0,0.
struct Scene {
    QRectF frame;
    PickableWindow window;
    QPointF windowPoint; // surface point
    QRectF smallFrame;
};

QString lineOf(const CaptureSurface& surface) {
    return CaptureBar::layout(surface).lineText;
}

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

QStringList clickAndDoubleClick(const Scene& scene) {
    const auto a = SurfaceDriver::testSurface({}, {scene.window});
    std::optional<PickableWindow> picked;
    a->requests.onPick = [&picked](const PickableWindow& window) { picked = window; };
    SurfaceDriver::click(*a, scene.windowPoint);
    const CaptureState& s = a->state();
    const QString target = WindowChoiceChecks::describe(OverlayActions::editTarget(*a));
    const QString line = lineOf(*a);
    // A single click must select the window's frame and make it the edit target, yet leave picked
    // empty: a filled picked would mean the click had already taken the window.
    const bool chooses = s.selection == scene.window.frame &&
                         target == QStringLiteral("window 4242") && !picked &&
                         !s.frameIsResizable() &&
                         line == Localization::string(QStringLiteral("Window · Return to capture"));
    const QString click =
        chooses ? QStringLiteral("click chooses ok")
                : QStringLiteral(
                      "click chooses WRONG (region %1, target %2, taken %3, resizable %4, line %5)")
                      .arg(K::optionalRectText(s.selection), target,
                           picked ? QStringLiteral("YES") : QStringLiteral("no"),
                           K::boolText(s.frameIsResizable()), quoted(line));
    // The same surface gets the double click, after the click's verdict has been put into words,
    // so what happens now cannot alter that verdict.
    SurfaceDriver::click(*a, scene.windowPoint, 2);
    SurfaceDriver::settle();
    // An empty optional never equals a window, so a double click that reports nothing lands in the
    // WRONG branch and prints nil.
    const QString taken =
        picked == scene.window
            ? QStringLiteral("double-click takes it ok")
            : QStringLiteral("double-click takes it WRONG (taken %1)")
                  .arg(picked ? QString::number(picked->id) : QStringLiteral("nil"));
    return {click, taken};
}

QStringList spaceAndReturn(const Scene& scene) {
    const auto b = SurfaceDriver::testSurface({}, {scene.window});
    std::optional<QRectF> finished;
    bool picked = false;
    b->requests.onFinish = [&finished](const QRectF& rect) { finished = rect; };
    b->requests.onPick = [&picked](const PickableWindow&) { picked = true; };
    SurfaceDriver::key(*b, 49, QStringLiteral(" "));
    // A copy of the selection and the line are kept before Return is pressed, so the Space verdict
    // describes the state between the two keys.
    const std::optional<QRectF> selection = b->state().selection;
    const QString line = lineOf(*b);
    // Space may select but not take, so both callbacks must still be silent here. Return below
    // then has to finish with the very rectangle Space selected.
    const bool fills =
        selection == scene.frame && !finished && !picked &&
        line == Localization::string(QStringLiteral("Whole screen · Return to capture"));
    const QString space =
        fills ? QStringLiteral("space fills the frame ok")
              : QStringLiteral("space fills the frame WRONG (region %1, line %2, taken %3)")
                    .arg(K::optionalRectText(selection), quoted(line),
                         finished || picked ? QStringLiteral("YES") : QStringLiteral("no"));
    SurfaceDriver::key(*b, 36, QStringLiteral("\r"));
    const QString taken =
        finished == scene.frame
            ? QStringLiteral("Return takes it ok")
            : QStringLiteral("Return takes it WRONG (taken %1)").arg(K::optionalRectText(finished));
    return {space, taken};
}

// Presses the edit chip of a surface; false when its toolbar has none.
bool pressEdit(CaptureSurface& surface, const std::function<void()>& before = {}) {
    const auto bar = surface.shotBarOnScreen();
    if (!bar || bar->edit.isEmpty())
        return false;
    // The centre is fixed before the callback runs, so the press goes to where the chip stood
    // then, even if choosing a window rearranges the bar.
    const QPointF centre = bar->edit.center();
    callIfSet(before);
    surface.takeBarClick(SurfaceDriver::surfacePoint(surface, centre));
    SurfaceDriver::settle();
    return true;
}

QString editItem(const QString& label, bool pressed, const std::optional<CaptureTarget>& edited,
                 const QString& expected) {
    // A missing chip is answered first, without looking at edited, which may still hold the target
    // of an earlier check.
    if (!pressed)
        return label + QStringLiteral(" WRONG (no 编辑 button on the bar)");
    const QString got = WindowChoiceChecks::describe(edited);
    return got == expected ? label + QStringLiteral(" ok")
                           : label + QStringLiteral(" WRONG (got %1)").arg(got);
}

QStringList editItems(const Scene& scene) {
    // One variable serves all three surfaces, so a check must not expect what the check before it
    // left behind.
    std::optional<CaptureTarget> edited;
    const auto record = [&edited](const CaptureTarget& target) { edited = target; };

    const auto c = SurfaceDriver::testSurface({}, {scene.window});
    c->requests.onEdit = record;
    const bool cPressed = pressEdit(*c, [&] { SurfaceDriver::click(*c, scene.windowPoint); });
    const QString window =
        editItem(QStringLiteral("编辑 a window"), cPressed, edited, QStringLiteral("window 4242"));

    const auto d = SurfaceDriver::testSurface({}, {scene.window});
    d->requests.onEdit = record;
    d->selectForTesting(scene.smallFrame);
    // edited is passed by reference and read inside editItem, by which time pressEdit has
    // finished, so the new target is seen. If the press reported nothing, the leftover window 4242
    // would not match the region and the item would still fail.
    const QString frame = editItem(QStringLiteral("编辑 a frame"), pressEdit(*d), edited,
                                   QStringLiteral("region 240×120"));

    // The key check expects the same region text as the check above. Without the reset, an E that
    // did nothing would pass on that leftover target.
    edited.reset();
    const auto e = SurfaceDriver::testSurface({}, {scene.window});
    e->requests.onEdit = record;
    e->selectForTesting(scene.smallFrame);
    SurfaceDriver::key(*e, 14, QStringLiteral("e"));
    SurfaceDriver::settle();
    // No chip is involved, so pressed is simply true and the verdict rests on the recorded target.
    const QString byKey =
        editItem(QStringLiteral("E edits it too"), true, edited, QStringLiteral("region 240×120"));
    return {window, frame, byKey};
}

} // namespace

QString WindowChoiceChecks::describe(const std::optional<CaptureTarget>& target) {
    if (!target)
        return QStringLiteral("nothing");
    if (const auto* window = std::get_if<PickableWindow>(&*target))
        return QStringLiteral("window ") + QString::number(window->id);
    // std::get throws when the target holds neither a window nor a rectangle, so a new kind of
    // target needs its own branch before this line.
    const QRectF& region = std::get<QRectF>(*target);
    return QStringLiteral("region ") + K::sizeText(qint64(region.width()), qint64(region.height()));
}

QString WindowChoiceChecks::chooseLine() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !SurfaceDriver::blankImage())
        return QStringLiteral("capture choose: no screen");
    const QRectF frame = ScreenSpace::frame(screen);
    // The id 4242 and the 240×120 size below are repeated in the expected texts of the checks and
    // must change together with them.
    const PickableWindow window{4242, QRectF(frame.x() + 200, frame.y() + 160, 480, 320),
                                QStringLiteral("Harness"), false};
    // The window's middle lies at 200 + 240 and 160 + 160 from the frame's corner, so windowPoint
    // is 440,320. That is outside smallFrame, which spans 60 to 300 across and 60 to 180 in
    // height.
    const Scene scene{frame, window, window.frame.center() - frame.topLeft(),
                      QRectF(frame.x() + 60, frame.y() + 60, 240, 120)};
    QStringList items = clickAndDoubleClick(scene);
    items << spaceAndReturn(scene) << editItems(scene);
    return QStringLiteral("capture choose: ") + items.join(QStringLiteral(", "));
}

} // namespace quillane
