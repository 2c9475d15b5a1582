/*
 * Runs the long capture as a timer-driven loop over the overlay's state. enter switches the mode
 * and starts the timer, each tick of sample grabs the selected area and gives it to the stitcher,
 * and finish stops the timer and hands over a result. The class keeps nothing itself: mode,
 * selection, notes and busy flag live in CaptureState, the frames in the surface's stitcher. Every
 * step after enter first checks that the mode is still long, except the two that deal with the
 * bar, press and setPointerOnBar.
 */
#include "capture/LongCapture.h"

#include "capture/CaptureBar.h"
#include "capture/GrabFailure.h"
#include "capture/LongStitcher.h"
#include "capture/OverlayControls.h"
#include "capture/PictureCut.h"
#include "core/QuillaneLog.h"
#include "platform/ScreenGrab.h"
#include "platform/ScreenSpace.h"
#include "capture/WholeNumber.h"

#include <QTimer>
#include <cmath>

namespace quillane {

namespace {

using State = CaptureState;

const char* decisionName(LongCapture::Decision decision) {
    switch (decision) {
    case LongCapture::Decision::picture: return "picture";
    case LongCapture::Decision::ordinary: return "ordinary";
    case LongCapture::Decision::nothing: return "nothing";
    }
    return "";
}

// The area as the frozen picture had it, for a first frame when no grab can be had.
std::optional<QImage> frozenArea(const OverlayModel& surface, const QRectF& rect) {
    return PictureCut::crop(surface.backdrop(), rect, surface.screenFrame());
}

// Progress clears the note and a lost match sets its reason. Any other outcome leaves the note as
// it was, so a warning stays until a frame advances.
void noteStep(State& s, const LongStitcher::Step& step) {
    if (std::holds_alternative<LongStitcher::Advanced>(step))
        s.longNote.reset();
    else if (const auto* lost = std::get_if<LongStitcher::Lost>(&step))
        s.longNote = lost->reason;
}

} // namespace

// A single frame is no longer than the area itself, so stitching counts from two. Two frames give
// picture with or without a selection; one frame gives ordinary with a selection and nothing
// without.
LongCapture::Decision LongCapture::decide(int frames, bool hasSelection) {
    if (frames >= 2)
        return Decision::picture;
    return hasSelection ? Decision::ordinary : Decision::nothing;
}

void LongCapture::enter(OverlayControls& surface, const QRectF& rect) {
    State& s = surface.state();
    // Entering again while already growing changes nothing, so the running timer isn't restarted.
    if (s.mode == State::Mode::long_)
        return;
    s.mode = State::Mode::long_;
    s.longArmed = s.readArmed = s.translateArmed = false;
    s.panel = State::Panel::none;
    surface.setSelection(rect);
    s.hovered.reset();
    surface.endTracking();
    // The controller opens the area onto the live screen and gives the front away first.
    surface.requests.onEnterLongMode();
    QuillaneLog::write(QStringLiteral("Capture long: growing %1×%2 pt")
                           .arg(wholeNumber(rect.width()), wholeNumber(rect.height())));
    // The first frame is grabbed once the area shows the live screen: the frozen picture
    // holds our own windows, which later frames leave out, so matching against it could fail.
    surface.redraw();
    // The timer is the overlay's own, so it is the connection's context: both go together.
    QTimer& sampling = surface.sampling();
    // The timer outlives one long capture. Without dropping the earlier connection, a second entry
    // would add another and each tick would sample twice.
    QObject::disconnect(&sampling, nullptr, &sampling, nullptr);
    QObject::connect(&sampling, &QTimer::timeout, &sampling, [&surface] { sample(surface); });
    surface.sampling().setInterval(samplingMs);
    surface.sampling().start();
}

void LongCapture::sample(OverlayControls& surface) {
    State& s = surface.state();
    if (s.mode != State::Mode::long_ || !s.selection || s.busy)
        return;
    // Set for the length of the grab, stitch and redraw, so a tick that arrives before they are
    // done is dropped by the check above.
    s.busy = true;
    const ScreenGrab::Answer answer = ScreenGrab::areaImage(*s.selection, surface.captureScreen(), true);
    if (const auto* picture = std::get_if<QImage>(&answer)) {
        noteStep(s, surface.stitcher().append(*picture));
    } else {
        // A failed grab ends the sampling, not the mode: frames already stitched stay and Done can
        // still deliver them. With none yet, the frozen area stands in as the first frame, which
        // leaves Done with an ordinary capture.
        surface.sampling().stop();
        if (surface.stitcher().frameCount() == 0)
            if (const auto frozen = frozenArea(surface, *s.selection))
                surface.stitcher().start(*frozen);
        // Set last, so the reason for the failure is what the next redraw finds.
        s.longNote = GrabFailure::describe(std::get<ScreenGrabError>(answer));
    }
    surface.redraw();
    s.busy = false;
}

void LongCapture::finish(OverlayControls& surface) {
    State& s = surface.state();
    if (s.mode != State::Mode::long_)
        return;
    // Stopped before the frames are counted, so no later tick can add to the picture being handed
    // over.
    surface.sampling().stop();
    const int frames = surface.stitcher().frameCount();
    const Decision decision = decide(frames, s.selection.has_value());
    QuillaneLog::write(QStringLiteral("Capture long: Done with %1 frame(s) → %2")
                           .arg(frames)
                           .arg(QLatin1String(decisionName(decision))));
    switch (decision) {
    case Decision::picture:
        // The stitcher may have no image to give despite its count; the capture is then cancelled
        // rather than finished with nothing.
        if (const std::optional<QImage> picture = surface.stitcher().image())
            surface.requests.onFinishLong(*picture);
        else
            surface.requests.onCancel();
        break;
    case Decision::ordinary:
        // decide answers ordinary only when there is a selection, so the optional holds a value
        // here.
        surface.requests.onFinish(*s.selection);
        break;
    case Decision::nothing:
        surface.requests.onCancel();
        break;
    }
}

// Handles a press that reaches the overlay itself; `p` is in the same view coordinates as the
// bar's layout. Where the rectangles overlap the pill wins, and the ✕ is then only logged. Both
// outcomes are posted rather than called, which keeps the overlay's ending out of the handling of
// its own press.
void LongCapture::press(OverlayControls& surface, QPointF p) {
    const CaptureBar::Bar bar = CaptureBar::layout(surface);
    const bool onPill = bar.done.contains(p);
    const bool onClose = bar.close.contains(p);
    if (onPill) {
        QuillaneLog::write(QStringLiteral("Capture long: took the press itself, on the pill"));
        if (onClose)
            QuillaneLog::write(QStringLiteral("Capture long: took the press itself, on the ✕"));
        surface.post([&surface] { finish(surface); });
    } else if (onClose) {
        QuillaneLog::write(QStringLiteral("Capture long: took the press itself, on the ✕"));
        surface.post([&surface] { surface.requests.onCancel(); });
    }
}

// Both flags start false, so no position clears any hover. A global point is first converted to
// view coordinates, where the bar is laid out. The overlay is redrawn only if a flag changes, not
// at each move of the pointer.
void LongCapture::setPointerOnBar(OverlayControls& surface, const std::optional<QPointF>& global) {
    State& s = surface.state();
    bool overDone = false;
    bool overClose = false;
    if (global) {
        const QPointF q = surface.toView(*global);
        const CaptureBar::Bar bar = CaptureBar::layout(surface);
        overDone = bar.done.contains(q);
        overClose = bar.close.contains(q);
    }
    if (overDone != s.doneHover || overClose != s.closeHover) {
        s.doneHover = overDone;
        s.closeHover = overClose;
        surface.redraw();
    }
}

} // namespace quillane
