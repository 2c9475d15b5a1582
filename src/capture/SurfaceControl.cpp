/*
 * Turns presses, drags, releases, keys and pointer movement into changes of the CaptureState that
 * the surface holds. mouseDown() records in `press` what a press began, mouseDragged() works the
 * selection out from that record, and mouseUp() clears it and tells a drag from a click. Between
 * presses tick() drives refreshHover() or the colour picker's aim. Nothing is kept here between
 * calls, so each gesture depends on the calls coming in the order down, dragged, up.
 */
#include "capture/SurfaceControl.h"

#include "capture/BarClicks.h"
#include "capture/CaptureBar.h"
#include "capture/LongCapture.h"
#include "capture/OverlayActions.h"
#include "capture/OverlayControls.h"
#include "capture/WholeNumber.h"
#include "capture/WindowPick.h"
#include "core/QuillaneLog.h"
#include "editor/ColourSampler.h"

#include <QLineF>
#include <algorithm>

namespace quillane {

namespace {

using State = CaptureState;

bool inShot(const State& s) { return s.mode == State::Mode::shot; }

// Starts the armed action on the finished selection. At most one starts: the long capture goes
// before reading, and reading before translation. Without a selection nothing starts.
void applyArm(OverlayControls& surface) {
    State& s = surface.state();
    if (!s.selection)
        return;
    if (s.longArmed)
        LongCapture::enter(surface, *s.selection);
    else if (s.readArmed)
        OverlayActions::startReading(surface, *s.selection, State::ReadingPurpose::hang);
    else if (s.translateArmed)
        OverlayActions::beginTranslation(surface, *s.selection);
}

// A picked colour goes before a reading. keyDown() calls this only when one of the two is there.
void finishTaken(OverlayControls& surface) {
    const State& s = surface.state();
    if (s.colourResult)
        surface.requests.onFinishColour(ColourSampler::hex(s.colourResult->colour));
    else
        OverlayActions::finishReading(surface);
}

} // namespace

// --- The mouse ---

void SurfaceControl::mouseDown(OverlayControls& surface, QPointF p, bool doubleClick) {
    State& s = surface.state();
    // While a result is shown, a press is offered to the toolbar and then dropped whatever the
    // answer, so it cannot replace the selection under the result.
    if (surface.isReading() || s.colourResult) {
        BarClicks::takeClick(surface, p);
        return;
    }
    if (s.colourAiming) {
        takeColour(surface, p);
        return;
    }
    if (s.mode == State::Mode::long_) {
        LongCapture::press(surface, p);
        return;
    }
    if (BarClicks::takeClick(surface, p)) {
        // Tells mouseUp() that this press belonged to the toolbar. Without the mark the release
        // would go on to applyArm() and could start an armed action on the present selection.
        s.barPress = true;
        return;
    }
    const QPointF g = surface.toGlobal(p);
    if (s.selection) {
        // Returning here keeps the second press of a double click from also beginning a move or a
        // new drawing.
        if (doubleClick && WindowPick::holds(*s.selection, g)) {
            surface.post([&surface] { OverlayActions::confirm(surface); });
            return;
        }
        if (s.frameIsResizable()) {
            // Handles are asked before the inside, because their grab radius can reach into the
            // rectangle. The other way round, a press just inside a corner would move the
            // selection instead of resizing it.
            if (const auto handle =
                    SelectionGeometry::handle(p, *s.selection, surface.screenFrame())) {
                // The rectangle is stored as it was at the press. Each drag step starts from it
                // again, so holding the result within the screen in one step does not distort the
                // next.
                s.press = State::Resizing{*handle, g, *s.selection};
                return;
            }
            if (WindowPick::holds(*s.selection, g)) {
                s.press = State::Moving{g, *s.selection};
                return;
            }
        }
    }
    // A press anywhere else gives up the old selection at once, together with the window it may
    // have come from. Whether it becomes a drawn area or a click is settled by mouseDragged() and
    // mouseUp().
    s.press = State::Drawing{g};
    s.dragged = false;
    surface.setSelection(std::nullopt);
    s.chosenWindow.reset();
    surface.redraw();
}

void SurfaceControl::mouseDragged(OverlayControls& surface, QPointF g) {
    State& s = surface.state();
    const QRectF bounds = surface.screenFrame();
    if (const auto* drawing = std::get_if<State::Drawing>(&s.press)) {
        if (!s.dragged) {
            // Up to 3 points of travel still count as a click. From (100, 100), the point (102,
            // 102) is about 2.8 away and changes nothing, while (103, 101) is about 3.2 away and
            // starts the drawing. Once `dragged` is set the distance is not tested again, so the
            // area may shrink back below it.
            if (QLineF(drawing->from, g).length() <= dragThreshold)
                return;
            s.dragged = true;
            s.hovered.reset();
        }
        surface.setSelection(
            SelectionGeometry::rectangle(drawing->from, g, s.aspect.ratio(), bounds));
    } else if (const auto* moving = std::get_if<State::Moving>(&s.press)) {
        if (!s.dragged) {
            if (QLineF(moving->from, g).length() <= dragThreshold)
                return;
            s.dragged = true;
            surface.setPointerShape(Qt::ClosedHandCursor);
        }
        // The travel is measured from the press point, not from where the threshold was passed, so
        // the grabbed spot stays under the pointer until the screen's edge holds the selection
        // back.
        surface.setSelection(SelectionGeometry::moved(moving->rect, g - moving->from, bounds));
    } else if (const auto* resizing = std::get_if<State::Resizing>(&s.press)) {
        // Resizing has no threshold: the first drag event already changes the rectangle.
        s.dragged = true;
        surface.setSelection(SelectionGeometry::resized(resizing->rect, resizing->handle, g,
                                                        s.aspect.ratio(), bounds));
    } else {
        return;
    }
    surface.redraw();
}

void SurfaceControl::mouseUp(OverlayControls& surface) {
    State& s = surface.state();
    // A copy, because `drawing` below points into it after the state's own press has been reset to
    // Idle.
    const State::Press press = s.press;
    const bool dragged = s.dragged;
    s.press = State::Idle{};
    s.dragged = false;
    if (s.barPress) {
        s.barPress = false;
        refreshHover(surface);
        return;
    }
    const auto* drawing = std::get_if<State::Drawing>(&press);
    // Moving and resizing come this way even without any travel, so a plain click inside a
    // resizable selection applies the arm too. Only a drawing that never passed the threshold goes
    // on below as a click.
    if (!drawing || dragged) {
        // A drawn area gets its handles once the button is up.
        surface.redraw();
        refreshHover(surface);
        applyArm(surface);
        return;
    }
    s.longArmed = false;
    s.readArmed = false;
    const std::optional<PickableWindow> window = WindowPick::window(drawing->from, s.windows);
    // A click on no listed window ends the whole capture.
    if (!window) {
        surface.requests.onCancel();
        return;
    }
    choose(surface, *window);
}

void SurfaceControl::rightMouseDown(OverlayControls& surface) {
    surface.requests.onCancel();
}

// --- The keys ---

int SurfaceControl::loggedCode(int key) {
    switch (key) {
    case Qt::Key_A: return 0;
    case Qt::Key_W: return 13;
    case Qt::Key_E: return 14;
    case Qt::Key_R: return 15;
    case Qt::Key_T: return 17;
    case Qt::Key_I: return 34;
    case Qt::Key_Return: return 36;
    case Qt::Key_L: return 37;
    case Qt::Key_M: return 46;
    case Qt::Key_Space: return 49;
    case Qt::Key_Escape: return 53;
    case Qt::Key_Enter: return 76;
    default: return key;
    }
}

bool SurfaceControl::keyDown(OverlayControls& surface, int key) {
    State& s = surface.state();
    const QString phase = s.mode == State::Mode::long_ ? QStringLiteral("long")
                          : s.reading                  ? QStringLiteral("reading")
                                                       : QStringLiteral("shot");
    QuillaneLog::write(QStringLiteral("Capture: key %1 (%2)").arg(loggedCode(key)).arg(phase));
    // A key listed here gives true even when the state lets it do nothing; only keys not listed
    // give false.
    switch (key) {
    case Qt::Key_A:
        if (s.isChoosing() && s.againShown)
            surface.post([&surface] { surface.requests.onAgain(); });
        return true;
    case Qt::Key_W:
        if (s.isChoosing())
            OverlayActions::armRead(surface);
        return true;
    case Qt::Key_E:
        if (s.isChoosing())
            surface.post(
                [&surface] { surface.requests.onEdit(OverlayActions::editTarget(surface)); });
        return true;
    case Qt::Key_R:
        if (s.isChoosing()) {
            OverlayActions::cycleAspect(surface);
            s.panel = State::Panel::none;
            surface.redraw();
        }
        return true;
    case Qt::Key_T:
        if (inShot(s))
            OverlayActions::cycleLanguage(surface);
        return true;
    case Qt::Key_I:
        if (s.isChoosing() && !s.colourResult)
            OverlayActions::armColour(surface);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return is swallowed while a colour is being aimed, so that it does not confirm the
        // selection instead.
        if (s.colourAiming)
            return true;
        if (surface.isReading() || s.colourResult)
            finishTaken(surface);
        else if (s.mode == State::Mode::long_)
            LongCapture::finish(surface);
        else
            OverlayActions::confirm(surface);
        return true;
    case Qt::Key_L:
        if (s.isChoosing())
            OverlayActions::longChip(surface);
        return true;
    case Qt::Key_M:
        if (inShot(s))
            OverlayActions::translateNow(surface);
        return true;
    case Qt::Key_Space:
        if (s.isChoosing())
            selectScreen(surface);
        return true;
    case Qt::Key_Escape:
        // Escape works in two steps: the first press closes an open panel, and only with no panel
        // open does it cancel the capture.
        if (s.panel != State::Panel::none) {
            s.panel = State::Panel::none;
            surface.redraw();
        } else {
            surface.requests.onCancel();
        }
        return true;
    default:
        return false;
    }
}

// --- Choosing a window or the whole screen ---

void SurfaceControl::choose(OverlayControls& surface, const PickableWindow& window) {
    State& s = surface.state();
    // Kept beside the selection so that refreshHover() can leave this window out of the highlight.
    s.chosenWindow = window;
    surface.setSelection(window.frame);
    setHovered(surface, std::nullopt);
    surface.redraw();
    // Owner and size go in with a single arg() call, so an owner name that contains "%3" is not
    // filled in itself.
    QuillaneLog::write(QStringLiteral("Capture: chose window %1 of %2, %3")
                           .arg(window.id)
                           .arg(window.owner, wholeSize(window.frame)));
}

void SurfaceControl::selectScreen(OverlayControls& surface) {
    // A window chosen earlier must be forgotten, or refreshHover() would go on leaving it out of
    // the highlight.
    surface.state().chosenWindow.reset();
    setHovered(surface, std::nullopt);
    surface.setSelection(surface.screenFrame());
    surface.redraw();
    QuillaneLog::write(QStringLiteral("Capture: chose the whole screen, %1")
                           .arg(wholeSize(surface.screenFrame())));
}

// --- Hover ---

void SurfaceControl::tick(OverlayControls& surface) {
    State& s = surface.state();
    const QPointF m = surface.pointer();
    // The last pointer is replaced only when a step passes, so slow movement adds up: with steps
    // of 0.2 points in one direction, the third makes 0.6 and is acted on.
    if (s.lastPointer && QLineF(*s.lastPointer, m).length() < hoverStep)
        return;
    s.lastPointer = m;
    if (!s.colourAiming) {
        if (s.isIdle())
            refreshHover(surface);
        return;
    }
    moveAim(surface, surface.toView(m));
}

void SurfaceControl::moveAim(OverlayControls& surface, QPointF view) {
    State& s = surface.state();
    s.colourHover = view;
    surface.preview().lastDirtyForTesting = {surface.viewBounds()};
    surface.redraw();
    const bool onBar = CaptureBar::layout(surface).capsule.contains(view);
    surface.setPointerShape(onBar ? Qt::ArrowCursor : Qt::CrossCursor);
}

// Asks in the order mouseDown() does for an ordinary press: toolbar, handles, inside of the
// selection, windows. Keep the two in step, so that the pointer's shape foretells what a press
// will do.
void SurfaceControl::refreshHover(OverlayControls& surface) {
    State& s = surface.state();
    if (s.mode == State::Mode::long_)
        return;
    const QPointF g = surface.pointer();
    const QPointF p = surface.toView(g);
    const CaptureBar::Bar bar = CaptureBar::layout(surface);
    if (bar.capsule.contains(p) || (s.panel != State::Panel::none && bar.panel.contains(p))) {
        setHovered(surface, std::nullopt);
        surface.setPointerShape(Qt::ArrowCursor);
        return;
    }
    // The selection is used below without a test of its own, so frameIsResizable() may be true
    // only when there is one.
    if (s.frameIsResizable()) {
        if (const auto handle = SelectionGeometry::handle(p, *s.selection, surface.screenFrame())) {
            setHovered(surface, std::nullopt);
            surface.setPointerShape(SelectionGeometry::cursor(*handle));
            return;
        }
        if (WindowPick::holds(*s.selection, g)) {
            setHovered(surface, std::nullopt);
            surface.setPointerShape(Qt::OpenHandCursor);
            return;
        }
    }
    std::optional<PickableWindow> under = WindowPick::window(g, s.windows);
    // The chosen window is already the selection. Clearing the highlight, rather than looking
    // further down the stack, keeps a window hidden behind it from lighting up.
    if (under && s.chosenWindow && *under == *s.chosenWindow)
        under.reset();
    setHovered(surface, under);
    surface.setPointerShape(Qt::CrossCursor);
}

void SurfaceControl::setHovered(OverlayControls& surface,
                                const std::optional<PickableWindow>& window) {
    State& s = surface.state();
    // The comparison lets the hover be refreshed on each pointer step while a redraw is asked for
    // only on a change.
    if (window == s.hovered)
        return;
    s.hovered = window;
    surface.redraw();
}

// --- The colour picker's aim ---

QPointF SurfaceControl::picturePoint(const OverlayModel& surface, QPointF view) {
    // Backdrop pixels per view point, taken from the widths and used for both axes. A backdrop
    // 3840 wide under a view 1920 wide gives 2, so (100, 50) becomes (200, 100). The lower limit
    // of 1 avoids dividing by zero for an empty view.
    const double s = double(surface.backdrop().width()) / std::max(1.0, surface.viewBounds().width());
    return view * s;
}

void SurfaceControl::takeColour(OverlayControls& surface, QPointF p) {
    State& s = surface.state();
    const QRectF bounds = surface.viewBounds();
    // The right and top edges are outside: in a view 1920 wide, x = 1919.9 counts and 1920 does
    // not. A miss, like a failed sample below, leaves the aim on for another press.
    if (!s.colourAiming || p.x() < 0 || p.y() < 0 || p.x() >= bounds.width() ||
        p.y() >= bounds.height())
        return;
    const auto sample = ColourSampler::neighbourhood(surface.backdrop(), picturePoint(surface, p), 0);
    if (!sample)
        return;
    // From here mouseDown() treats presses as clicks beside a shown result, and Return hands this
    // colour over through finishTaken().
    s.colourAiming = false;
    s.colourResult = State::ColourResult{p, sample->centreColour};
    s.colourHover.reset();
    surface.endTracking();
    surface.redraw();
}

} // namespace quillane
