/*
 * Takes a capture through its phases: begin() checks and records what is needed, a later turn of
 * the event loop hides windows and grabs the screen, present() puts up the overlay, and close()
 * takes it all down. In between the surface drives the work through the callbacks set in wire(),
 * which hand this object to a flow or call back into it. starting_ covers the time before the
 * overlay exists and window_ the time after, so together they refuse a second start. A long
 * capture reuses the same overlay: handOverInput() opens a hole in it, floats a separate bar and,
 * if Escape is held system-wide, gives the keyboard away.
 */
#include "capture/CaptureController.h"

#include "capture/CaptureOverlayWindow.h"
#include "capture/CaptureBar.h"
#include "capture/CaptureResults.h"
#include "capture/LongCapture.h"
#include "capture/CaptureSurface.h"
#include "capture/CaptureTranslation.h"
#include "capture/GrabFailure.h"
#include "capture/InPlaceTranslation.h"
#include "capture/WindowPick.h"
#include "core/Localization.h"
#include "core/QuillaneLog.h"
#include "platform/ActiveWindow.h"
#include "platform/FreedMemory.h"
#include "platform/ScreenGrab.h"
#include "platform/ScreenSpace.h"
#include "platform/WindowStack.h"
#include "platform/X11Shape.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace quillane {

namespace {

constexpr qint64 escapeKeysym = 0xff1b;
// Key ids differ from one another: 90 here, 92 and 93 for the keys of the long capture, which are
// held while this one still is.
constexpr quint32 escapeID = 90;

// Titled, as every alert of ours, by the program's name alone (the toolkit's stand-in for an
// empty title): the message itself would be cut in the title bar of a box this narrow.
void showAlert(const QString& message, const QString& informative) {
    QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::Ok);
    box.setInformativeText(informative);
    box.button(QMessageBox::Ok)->setText(Localization::localized("OK"));
    // Set before the box is shown, because changing a window flag on a visible widget hides it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.activateWindow();
    // Blocks in a nested event loop until the box is dismissed; timers and other events go on
    // being delivered meanwhile, so callers must have their state in order before they alert.
    box.exec();
}

} // namespace

CaptureController& CaptureController::shared() {
    static CaptureController controller;
    return controller;
}

std::function<void(const QString&, const QString&)>& CaptureController::alert() {
    // Handed out by reference, so an assignment to alert() replaces what every later report()
    // calls.
    static std::function<void(const QString&, const QString&)> shown = showAlert;
    return shown;
}

QList<quint32> CaptureController::ownWindowIds() {
    QList<quint32> ids;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // winId() would create a native window for a widget that has none yet, hence the test of
        // the created attribute first.
        if (!widget->isVisible() || !widget->testAttribute(Qt::WA_WState_Created))
            continue;
        // The overlay and the Done bar are left out of this list; topmost() needs them and adds
        // them itself.
        if (qobject_cast<CaptureOverlayWindow*>(widget) ||
            widget->objectName() == QLatin1String("LongBarPanel"))
            continue;
        ids << quint32(widget->winId());
    }
    return ids;
}

QString CaptureController::topmost(QPointF global) {
    // Both sides of the contains() test below are in Qt coordinates: the point by way of toQt(),
    // each frame by way of nativeToQt().
    const QPoint native = ScreenSpace::toQt(global).toPoint();
    QList<quint32> own = ownWindowIds();
    // Here the overlay or the Done bar may well be the window in front, so the visible windows
    // that ownWindowIds() skipped are added.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->testAttribute(Qt::WA_WState_Created) &&
            !own.contains(quint32(widget->winId())))
            own << quint32(widget->winId());
    // The list runs front to back, so the first frame that holds the point belongs to the window
    // on top.
    for (const WindowStack::Window& window : WindowStack::frontToBack(own)) {
        if (!ScreenSpace::nativeToQt(window.frame).contains(native))
            continue;
        // Layers are labels given here, not values read from the system: 0 for an ordinary window,
        // 3 for another kind, 102 for the overlay and 103 for the Done bar.
        int layer = window.ordinary ? 0 : 3;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (quint32(widget->winId()) == window.id) {
                if (qobject_cast<CaptureOverlayWindow*>(widget))
                    layer = 102;
                else if (widget->objectName() == QLatin1String("LongBarPanel"))
                    layer = 103;
            }
        return QStringLiteral("%1 window %2 at layer %3")
            .arg(window.owner.isEmpty() ? QStringLiteral("?") : window.owner)
            .arg(window.id)
            .arg(layer);
    }
    return QStringLiteral("nothing at that point");
}

void CaptureController::report(const ScreenGrabError& error) {
    report(GrabFailure::describe(error));
}

void CaptureController::report(const QString& description) {
    // Logged first, because the default alert does not return until the user dismisses it.
    QuillaneLog::write(QStringLiteral("Capture failed: ") + description);
    alert()(Localization::localized("The screen could not be captured"), description);
}

// --- Starting ---

void CaptureController::begin(const std::optional<QRectF>& restoring, QScreen* on) {
    if (starting_ || window_)
        return;
    // This return and the one for a missing screen come before any member is written, so there is
    // nothing to undo.
    if (!ScreenGrab::permitted()) {
        report(ScreenGrabError::noPermission());
        return;
    }
    QScreen* screen = on ? on : screenUnderPointer();
    if (!screen)
        return;
    starting_ = true;
    pendingRestore_ = restoring;
    // Asked for now, while the user's window is still in front; once the overlay is up it has
    // taken the activation.
    const std::optional<ActiveWindow::Front> front = ActiveWindow::shared().refresh();
    // A front window of our own is recorded as 0, which handOverInput() and close() take to mean
    // that there is nothing to activate again.
    previousWindow_ = front && !front->belongsToThisProcess() ? front->window : 0;
    const QList<PickableWindow> windows = WindowPick::windows(ownWindowIds());
    QuillaneLog::write(QStringLiteral("Capture: entering on %1, %2 window(s) pickable")
                           .arg(screen->name())
                           .arg(windows.size()));
    // The grab runs on a later turn, so a second press of the key finds the capture starting.
    QTimer::singleShot(0, this, [this, screen = QPointer<QScreen>(screen), windows] {
        grabAndPresent(screen, windows);
    });
}

void CaptureController::grabAndPresent(QScreen* screen, const QList<PickableWindow>& windows) {
    hideKeptOut();
    // The screen came through a QPointer, so one unplugged since begin() arrives as null and ends
    // in the noDisplay error instead of a grab.
    const ScreenGrab::Answer answer = screen ? ScreenGrab::areaImage(ScreenSpace::frame(screen), screen, false)
                                             : ScreenGrab::Answer(ScreenGrabError::noDisplay());
    // Cleared before either way out, so a failed grab does not make begin() refuse the next one.
    starting_ = false;
    if (const auto* error = std::get_if<ScreenGrabError>(&answer)) {
        // The hidden windows come back before report(), which may block on its alert. After a
        // successful grab they stay hidden until close().
        showKeptOut();
        previousWindow_ = 0;
        report(*error);
        return;
    }
    present(std::get<QImage>(answer), windows, screen);
}

// Windows the user keeps out of screen grabs are off the screen while it is frozen.
void CaptureController::hideKeptOut() {
    keptOut_.clear();
    if (!services().windowsLeftOutOfCapture)
        return;
    for (QWidget* widget : services().windowsLeftOutOfCapture(false)) {
        // Kept as a QPointer, since a window may be deleted while the capture is up.
        keptOut_ << widget;
        widget->hide();
    }
    // Makes the window system take in the hiding before the grab, or the windows could still be in
    // the picture. It also delivers pending events, during which starting_ is still true and turns
    // away another begin().
    if (!keptOut_.isEmpty())
        QApplication::sync();
}

void CaptureController::showKeptOut() {
    for (const QPointer<QWidget>& widget : keptOut_)
        if (widget)
            widget->show();
    // With the list emptied, a second call does nothing.
    keptOut_.clear();
}

void CaptureController::present(const QImage& backdrop, const QList<PickableWindow>& windows,
                                QScreen* screen) {
    auto* surface = new CaptureSurface(backdrop, screen, windows);
    // The window adopts the surface as its child, so deleting the window later deletes both.
    auto* window = new CaptureOverlayWindow(screen, surface);
    surface->setInWindow(true);
    // The window sets this attribute only when a compositor is running, so it tells the surface
    // whether clearing its pixels reveals the live screen.
    surface->setShowsLiveScreen(window->testAttribute(Qt::WA_TranslucentBackground));
    wire(surface);
    surface_ = surface;
    window_ = window;
    screen_ = screen;
    backdrop_ = backdrop;
    // The selection is put back before the window is shown, and used up so that it serves this
    // capture only.
    if (pendingRestore_) {
        surface->restore(*pendingRestore_);
        pendingRestore_.reset();
    }
    listenForEscape();
    window->present();
    surface->beginTracking();
}

void CaptureController::wire(CaptureSurface* surface) {
    // The callbacks hold a QPointer rather than this, so one that fires after the controller is
    // gone does nothing.
    QPointer<CaptureController> self(this);
    auto& r = surface->requests;
    r.onPick = [self](const PickableWindow& w) { if (self) CaptureResults::pick(*self, w); };
    r.onFinish = [self](const QRectF& rect) { if (self) CaptureResults::finish(*self, rect); };
    r.onEdit = [self](const CaptureTarget& target) { if (self) CaptureResults::edit(*self, target); };
    r.onCancel = [self] {
        if (!self)
            return;
        QuillaneLog::write(QStringLiteral("Capture: cancelled"));
        self->close();
    };
    r.onAgain = [self] { if (self) CaptureResults::restoreLast(*self); };
    r.onFinishLong = [self](const QImage& picture) {
        if (self) CaptureResults::finishLong(*self, picture);
    };
    r.onReadArea = [self](const QRectF& rect) { if (self) CaptureResults::read(*self, rect); };
    r.onFinishText = [self](const QString& text) { if (self) CaptureResults::finishText(*self, text); };
    r.onFinishColour = [self](const QString& value) {
        if (self) CaptureResults::finishColour(*self, value);
    };
    r.onFinishInPlaceImage = [self](const QImage& picture) {
        if (!self)
            return;
        // The overlay leaves the screen before the picture is committed. close() only queues the
        // deletion of the surface, so this callback, which the surface stores, is still intact
        // when commit() runs.
        self->close();
        CaptureResults::commit(*self, picture, std::nullopt, false);
    };
    // Becomes null when the overlay is deleted, which lets a translation flow find out that its
    // surface has gone.
    QPointer<CaptureSurface> weakSurface(surface);
    r.onTranslate = [weakSurface](const QString& words) {
        CaptureTranslation::translate(weakSurface, words);
    };
    r.onFinishTranslation = [self](const QString& text) {
        if (self)
            CaptureTranslation::finishTranslation(*self, text);
    };
    r.onReadInPlace = [self, weakSurface](const QRectF& rect) {
        if (self)
            InPlaceTranslation::readInPlace(*self, weakSurface, rect);
    };
    r.onEnterLongMode = [self] {
        if (self)
            self->handOverInput();
    };
}

void CaptureController::listenForEscape() {
    // Does nothing when the key is already held or when no service for holding keys is set.
    if (exitKey_ || !services().holdKey)
        return;
    int status = 0;
    QPointer<CaptureController> self(this);
    std::shared_ptr<void> key = services().holdKey(escapeKeysym, escapeID, [self] {
        if (self) self->escape();
    }, &status);
    // Success takes both a zero status and a handle; close() gives the key up by resetting that
    // handle. After a refusal the capture goes on with exitKey_ null, which makes handOverInput()
    // keep the keyboard.
    if (status == 0 && key) {
        exitKey_ = key;
        return;
    }
    QuillaneLog::write(QStringLiteral("Capture: Escape hot key refused (%1) — it will only work "
                                      "while this app is front")
                           .arg(status));
}

void CaptureController::escape() {
    // Escape works in two steps: with a panel open the first press only closes the panel, and the
    // next one cancels the capture.
    if (surface_ && surface_->state().panel != CaptureState::Panel::none) {
        surface_->state().panel = CaptureState::Panel::none;
        surface_->redraw();
        return;
    }
    QuillaneLog::write(QStringLiteral("Capture: cancelled"));
    close();
}

// --- The long capture ---

void CaptureController::handOverInput() {
    // The keys, the hole and the bar are all set up before the keyboard is let go, so there are
    // ways to finish by the time another window is in front.
    holdLongKeys();
    openAreaOntoTheScreen();
    showDoneBar();
    // Without a system-wide Escape, a press made in another window would not reach us, so the
    // overlay keeps the keyboard.
    if (!exitKey_) {
        QuillaneLog::write(QStringLiteral("Capture long: no exit key — keeping the front"));
        return;
    }
    // The grab must end before the other window is activated, or key presses would still come
    // here. previousWindow_ is kept, as close() activates that window once more.
    if (window_)
        window_->releaseKeyboard();
    if (previousWindow_ != 0)
        WindowStack::activate(previousWindow_);
    QuillaneLog::write(QStringLiteral("Capture long: gave the front away — Done still visible %1")
                           .arg(doneBar_ && doneBar_->isVisible() ? QStringLiteral("true")
                                                                  : QStringLiteral("false")));
}

void CaptureController::holdLongKeys() {
    if (!longKeys_.isEmpty() || !services().holdKey)
        return;
    // Either key finishes the long capture. keysym and id go to holdKey(); code appears only in
    // the log line.
    const struct {
        qint64 keysym;
        quint32 id;
        int code;
    } keys[] = {{0xff0d, 92, 36}, {0xff8d, 93, 76}};
    QPointer<CaptureController> self(this);
    for (const auto& key : keys) {
        int status = 0;
        std::shared_ptr<void> held = services().holdKey(key.keysym, key.id, [self] {
            if (self && self->surface_)
                LongCapture::finish(*self->surface_);
        }, &status);
        // Each key stands alone: if one is refused, the other still works.
        if (status == 0 && held)
            longKeys_ << held;
        else
            QuillaneLog::write(QStringLiteral("Capture: hot key %1 refused (%2)").arg(key.code).arg(status));
    }
}

// The area is cut out of the overlay, so the live window beneath shows there and is what a
// grab of the screen reads; clicks and the wheel reach the windows beneath everywhere but on
// the toolbar. Our other windows over the screen step aside.
void CaptureController::openAreaOntoTheScreen() {
    if (!window_ || !surface_ || !surface_->state().selection)
        return;
    const double ratio = window_->devicePixelRatioF();
    // Shapes are set in device pixels from the window's corner, so widget coordinates are
    // multiplied by the ratio and rounded outwards. At a ratio of 1.5, a rectangle at 11,21 of
    // 101×51 runs from 16.5,31.5 to 168,108 and becomes 16,31 with a size of 152×77.
    const auto native = [&](const QRectF& view) {
        const QRectF local = surface_->toWidget(view);
        return QRectF(local.topLeft() * ratio, local.size() * ratio).toAlignedRect();
    };
    const QRect all(QPoint(0, 0), (QSizeF(window_->size()) * ratio).toSize());
    const QRect area = native(surface_->toView(*surface_->state().selection));
    X11Shape::setShownRegion(window_->winId(), QRegion(all).subtracted(QRegion(area)));
    X11Shape::setInputRegion(window_->winId(), QRegion(native(CaptureBar::layout(*surface_).capsule)));
    if (services().windowsLeftOutOfCapture)
        for (QWidget* widget : services().windowsLeftOutOfCapture(true)) {
            // These two carry the capture itself and must stay up even if the service lists them.
            if (widget == window_.data() || widget->objectName() == QLatin1String("LongBarPanel"))
                continue;
            // Joins the windows hidden before the grab, so a single showKeptOut() in close()
            // brings both groups back.
            keptOut_ << widget;
            widget->hide();
        }
}

void CaptureController::showDoneBar() {
    // One bar at a time, and only for a long capture or its preview; a layout without a Done
    // button gives no bar either.
    if (doneBar_ || !window_ || !surface_)
        return;
    const CaptureState& s = surface_->state();
    if (s.mode != CaptureState::Mode::long_ && !surface_->preview().previewLong)
        return;
    const CaptureBar::Bar bar = CaptureBar::layout(*surface_);
    if (bar.done.isEmpty())
        return;
    const QPointF origin = surface_->mapToGlobal(QPointF(0, 0));
    // The panel is a window of its own, so the toolbar's rectangles are moved from surface
    // coordinates to the screen and it lies exactly over the drawn one.
    const auto global = [&](const QRectF& view) { return surface_->toWidget(view).translated(origin); };
    auto* panel = new LongBarPanel(surface_, global(bar.capsule), global(bar.done), global(bar.close));
    QPointer<CaptureController> self(this);
    panel->onDone = [self] {
        if (!self || !self->surface_)
            return;
        QuillaneLog::write(QStringLiteral("Capture long: Done pressed (this app active: %1)")
                               .arg(QApplication::activeWindow() ? "true" : "false"));
        LongCapture::finish(*self->surface_);
    };
    panel->onClose = [self] {
        if (!self)
            return;
        QuillaneLog::write(QStringLiteral("Capture long: ✕ pressed (this app active: %1)")
                               .arg(QApplication::activeWindow() ? "true" : "false"));
        QuillaneLog::write(QStringLiteral("Capture: cancelled"));
        self->close();
    };
    panel->onPointer = [self](std::optional<QPointF> global) {
        if (self && self->surface_)
            LongCapture::setPointerOnBar(*self->surface_, global);
    };
    panel->show();
    panel->raise();
    doneBar_ = panel;
    const QRect capsule = global(bar.capsule).toRect();
    QuillaneLog::write(QStringLiteral("Capture long: Done button at %1,%2 %3×%4, level 103, visible %5, number %6")
                           .arg(capsule.x())
                           .arg(capsule.y())
                           .arg(capsule.width())
                           .arg(capsule.height())
                           .arg(panel->isVisible() ? "true" : "false")
                           .arg(panel->winId()));
    // Within this half second the bar may have been closed or followed by another, so it is logged
    // only if it is still the current one.
    QTimer::singleShot(doneBarSettleMs, this, [self, bar = QPointer<LongBarPanel>(panel)] {
        if (self && bar && self->doneBar_ == bar)
            logSettledDoneBar(*bar);
    });
}

// How the Done bar stands once the window manager has had its say: for the log only.
void CaptureController::logSettledDoneBar(const LongBarPanel& panel) {
    const auto yes = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    const QRect frame = panel.frameGeometry();
    const bool exposed = panel.windowHandle() && panel.windowHandle()->isExposed();
    // A whole number prints without a fraction, so 1 becomes "1.0" while 0.85 stays as it is.
    QString alpha = QString::number(panel.windowOpacity());
    if (!alpha.contains(QLatin1Char('.')))
        alpha += QStringLiteral(".0");
    QuillaneLog::write(QStringLiteral("Capture long: Done window settled — visible %1, %2, frame %3,%4 %5×%6, "
                                      "app active %7, key-can true, ignoresMouse %8, alpha %9")
                           .arg(yes(panel.isVisible()), exposed ? QStringLiteral("uncovered") : QStringLiteral("COVERED"))
                           .arg(frame.x())
                           .arg(frame.y())
                           .arg(frame.width())
                           .arg(frame.height())
                           .arg(yes(QApplication::activeWindow() != nullptr),
                                yes(panel.testAttribute(Qt::WA_TransparentForMouseEvents) ||
                                    panel.windowFlags().testFlag(Qt::WindowTransparentForInput)),
                                alpha));
    const QPoint middle = panel.rect().center();
    const QPointF globalMiddle = QRectF(frame).center();
    // topmost() expects the capture's y-up points, hence fromQt(). Comparing the window number it
    // gives with the panel's own tells whether something lies over the bar.
    QuillaneLog::write(QStringLiteral("Capture long: at the pill — %1, our panel is %2, content %3×%4, hit %5")
                           .arg(topmost(ScreenSpace::fromQt(globalMiddle)))
                           .arg(panel.winId())
                           .arg(panel.width())
                           .arg(panel.height())
                           .arg(panel.rect().contains(middle) ? QStringLiteral("a view") : QStringLiteral("nothing")));
}

void CaptureController::hideDoneBar() {
    if (!doneBar_)
        return;
    LongBarPanel* panel = doneBar_;
    // Forgotten before it is deleted, so doneBar() and the settle timer no longer find it.
    doneBar_.clear();
    panel->hide();
    // Deleted on a later turn because the panel's own onClose leads here through close(), and its
    // code may still be running.
    panel->deleteLater();
}

// --- Ending ---

void CaptureController::close() {
    // Each step copes with a part that was never set up, so this may be called in any phase once
    // begin() has finished, and twice in a row.
    hideDoneBar();
    if (surface_)
        surface_->endTracking();
    longKeys_.clear();
    exitKey_.reset();
    if (window_) {
        window_->releaseKeyboard();
        window_->hide();
        // Callbacks of the surface call close(), so neither it nor the window may be destroyed on
        // the spot.
        window_->deleteLater();
        // Queued behind the window's deletion, and after the caller has written the picture:
        // by then the frozen screen, the stitched rows and the frames are all freed.
        QTimer::singleShot(0, this, [] { FreedMemory::giveBack(); });
    }
    // The pointers are emptied now although the objects live a little longer: isUp() turns false
    // at once and a new begin() is accepted.
    window_.clear();
    surface_.clear();
    screen_.clear();
    // From here on backdrop() is empty, so a flow that needs the frozen picture must take it
    // before it calls close().
    backdrop_.reset();
    showKeptOut();
    // Comes last, after our own windows are shown again, so that they do not end up in front of
    // the user's window.
    if (previousWindow_ != 0)
        WindowStack::activate(previousWindow_);
    previousWindow_ = 0;
}

} // namespace quillane
