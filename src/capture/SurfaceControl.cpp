#include "capture/SurfaceControl.h"

#include "capture/BarClicks.h"
#include "capture/CaptureBar.h"
#include "capture/OverlayView.h"
#include "capture/LongCapture.h"
#include "capture/WindowPick.h"
#include "core/Localization.h"
#include "core/QuillaneLog.h"
#include "editor/ColourSampler.h"
#include "platform/Graphemes.h"
#include "settings/TranslationCatalogue.h"
#include "settings/TranslationTargets.h"

#include <QLineF>
#include <cmath>

namespace quillane {

namespace {

using State = CaptureState;

bool inShot(const State& s) { return s.mode == State::Mode::shot; }
bool choosing(const State& s) { return inShot(s) && !s.reading; }

QString whole(double number) { return QString::number(qint64(std::trunc(number))); }

QString sizeText(const QRectF& rect) {
    return whole(rect.width()) + QStringLiteral("×") + whole(rect.height());
}

void clearArms(State& s) {
    s.longArmed = false;
    s.readArmed = false;
    s.translateArmed = false;
}

void applyArm(OverlayView& surface) {
    State& s = surface.state();
    if (!s.selection)
        return;
    if (s.longArmed)
        LongCapture::enter(surface, *s.selection);
    else if (s.readArmed)
        SurfaceControl::startReading(surface, *s.selection, State::ReadingPurpose::hang);
    else if (s.translateArmed)
        SurfaceControl::beginTranslation(surface, *s.selection);
}

void finishTaken(OverlayView& surface) {
    const State& s = surface.state();
    if (s.colourResult)
        surface.requests.onFinishColour(ColourSampler::hex(s.colourResult->colour));
    else
        SurfaceControl::finishReading(surface);
}

} // namespace

// --- The mouse ---

void SurfaceControl::mouseDown(OverlayView& surface, QPointF p, bool doubleClick) {
    State& s = surface.state();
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
        s.barPress = true;
        return;
    }
    const QPointF g = surface.toGlobal(p);
    if (s.selection) {
        if (doubleClick && WindowPick::holds(*s.selection, g)) {
            surface.post([&surface] { confirm(surface); });
            return;
        }
        if (s.frameIsResizable()) {
            if (const auto handle =
                    SelectionGeometry::handle(p, *s.selection, surface.screenFrame())) {
                s.press = State::Resizing{*handle, g, *s.selection};
                return;
            }
            if (WindowPick::holds(*s.selection, g)) {
                s.press = State::Moving{g, *s.selection};
                return;
            }
        }
    }
    s.press = State::Drawing{g};
    s.dragged = false;
    surface.setSelection(std::nullopt);
    s.chosenWindow.reset();
    surface.redraw();
}

void SurfaceControl::mouseDragged(OverlayView& surface, QPointF g) {
    State& s = surface.state();
    const QRectF bounds = surface.screenFrame();
    if (const auto* drawing = std::get_if<State::Drawing>(&s.press)) {
        if (!s.dragged) {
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
        surface.setSelection(SelectionGeometry::moved(moving->rect, g - moving->from, bounds));
    } else if (const auto* resizing = std::get_if<State::Resizing>(&s.press)) {
        s.dragged = true;
        surface.setSelection(SelectionGeometry::resized(resizing->rect, resizing->handle, g,
                                                        s.aspect.ratio(), bounds));
    } else {
        return;
    }
    surface.redraw();
}

void SurfaceControl::mouseUp(OverlayView& surface) {
    State& s = surface.state();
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
    if (!window) {
        surface.requests.onCancel();
        return;
    }
    choose(surface, *window);
}

void SurfaceControl::rightMouseDown(OverlayView& surface) {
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

bool SurfaceControl::keyDown(OverlayView& surface, int key) {
    State& s = surface.state();
    const QString phase = s.mode == State::Mode::long_ ? QStringLiteral("long")
                          : s.reading                  ? QStringLiteral("reading")
                                                       : QStringLiteral("shot");
    QuillaneLog::write(QStringLiteral("Capture: key %1 (%2)").arg(loggedCode(key)).arg(phase));
    switch (key) {
    case Qt::Key_A:
        if (choosing(s) && s.againShown)
            surface.post([&surface] { surface.requests.onAgain(); });
        return true;
    case Qt::Key_W:
        if (choosing(s))
            armRead(surface);
        return true;
    case Qt::Key_E:
        if (choosing(s))
            surface.post([&surface] { surface.requests.onEdit(editTarget(surface)); });
        return true;
    case Qt::Key_R:
        if (choosing(s)) {
            cycleAspect(surface);
            s.panel = State::Panel::none;
            surface.redraw();
        }
        return true;
    case Qt::Key_T:
        if (inShot(s))
            cycleLanguage(surface);
        return true;
    case Qt::Key_I:
        if (choosing(s) && !s.colourResult)
            armColour(surface);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (s.colourAiming)
            return true;
        if (surface.isReading() || s.colourResult)
            finishTaken(surface);
        else if (s.mode == State::Mode::long_)
            LongCapture::finish(surface);
        else
            confirm(surface);
        return true;
    case Qt::Key_L:
        if (choosing(s))
            longChip(surface);
        return true;
    case Qt::Key_M:
        if (inShot(s))
            translateNow(surface);
        return true;
    case Qt::Key_Space:
        if (choosing(s))
            selectScreen(surface);
        return true;
    case Qt::Key_Escape:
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

// --- Actions ---

void SurfaceControl::confirm(OverlayView& surface) {
    State& s = surface.state();
    if (s.colourAiming || s.colourResult)
        return;
    const QRectF whole = s.selection.value_or(surface.screenFrame());
    if (s.translateArmed)
        beginTranslation(surface, whole);
    else if (s.chosenWindow)
        surface.requests.onPick(*s.chosenWindow);
    else
        surface.requests.onFinish(whole);
}

void SurfaceControl::choose(OverlayView& surface, const PickableWindow& window) {
    State& s = surface.state();
    s.chosenWindow = window;
    surface.setSelection(window.frame);
    setHovered(surface, std::nullopt);
    surface.redraw();
    QuillaneLog::write(QStringLiteral("Capture: chose window %1 of %2, %3")
                           .arg(window.id)
                           .arg(window.owner, sizeText(window.frame)));
}

void SurfaceControl::selectScreen(OverlayView& surface) {
    surface.state().chosenWindow.reset();
    setHovered(surface, std::nullopt);
    surface.setSelection(surface.screenFrame());
    surface.redraw();
    QuillaneLog::write(QStringLiteral("Capture: chose the whole screen, %1")
                           .arg(sizeText(surface.screenFrame())));
}

void SurfaceControl::armRead(OverlayView& surface) {
    State& s = surface.state();
    if (s.mode == State::Mode::long_ || s.reading)
        return;
    if (s.selection) {
        startReading(surface, *s.selection, State::ReadingPurpose::hang);
        return;
    }
    clearArms(s);
    s.readArmed = true;
    s.panel = State::Panel::none;
    surface.redraw();
}

void SurfaceControl::armLong(OverlayView& surface) {
    State& s = surface.state();
    clearArms(s);
    s.longArmed = true;
    s.panel = State::Panel::none;
    surface.redraw();
}

void SurfaceControl::longChip(OverlayView& surface) {
    if (const std::optional<QRectF> selection = surface.state().selection)
        LongCapture::enter(surface, *selection);
    else
        armLong(surface);
}

void SurfaceControl::translateNow(OverlayView& surface) {
    State& s = surface.state();
    if (s.mode == State::Mode::long_ || s.isGoing())
        return;
    s.panel = State::Panel::none;
    if (s.selection) {
        beginTranslation(surface, *s.selection);
        return;
    }
    clearArms(s);
    s.translateArmed = true;
    QuillaneLog::write(
        QStringLiteral("Capture text: asked before the area — the next one is translated"));
    surface.redraw();
}

void SurfaceControl::beginTranslation(OverlayView& surface, const QRectF& rect) {
    State& s = surface.state();
    s.reading.reset();
    s.translateArmed = false;
    const bool inPlace = s.presentation == State::Presentation::inPlace;
    QuillaneLog::write(inPlace ? QStringLiteral("Capture text: asked at once, in place")
                               : QStringLiteral("Capture text: asked at once, side by side"));
    startReading(surface, rect,
                 inPlace ? State::ReadingPurpose::inPlace : State::ReadingPurpose::translate);
}

void SurfaceControl::startReading(OverlayView& surface, const QRectF& rect,
                                  State::ReadingPurpose purpose) {
    State& s = surface.state();
    if (s.mode == State::Mode::long_ || s.reading)
        return;
    clearArms(s);
    s.panel = State::Panel::none;
    surface.setSelection(rect);
    s.hovered.reset();
    s.reading = State::Going{};
    s.readingPurpose = purpose;
    if (purpose != State::ReadingPurpose::hang) {
        s.translation.reset();
        s.translating = false;
        s.refusal.reset();
        s.translateNoop = false;
        s.translateNote.reset();
        s.inPlaceImage.reset();
        s.inPlaceBase.reset();
        s.inPlaceBoxes.clear();
    }
    surface.endTracking();
    if (purpose == State::ReadingPurpose::inPlace)
        surface.requests.onReadInPlace(rect);
    else
        surface.requests.onReadArea(rect);
    surface.redraw();
    QString line = QStringLiteral("Capture text: reading %1 pt").arg(sizeText(rect));
    if (purpose == State::ReadingPurpose::translate)
        line += QStringLiteral(", to translate");
    else if (purpose == State::ReadingPurpose::inPlace)
        line += QStringLiteral(", in place");
    QuillaneLog::write(line);
}

void SurfaceControl::askTranslation(OverlayView& surface, const QString& words) {
    State& s = surface.state();
    if (s.translating)
        return;
    s.translating = true;
    s.refusal.reset();
    s.translateNoop = false;
    surface.redraw();
    QuillaneLog::write(
        QStringLiteral("Capture text: translating %1 character(s)").arg(Graphemes::count(words)));
    surface.requests.onTranslate(words);
}

void SurfaceControl::finishReading(OverlayView& surface) {
    State& s = surface.state();
    const std::optional<QString> words = surface.words();
    if (!words)
        return;
    if (s.readingPurpose == State::ReadingPurpose::hang) {
        surface.requests.onFinishText(*words);
        return;
    }
    if (s.translating)
        return;
    surface.requests.onFinishTranslation(surface.shownTranslation().value_or(*words));
}

void SurfaceControl::cycleLanguage(OverlayView& surface) {
    State& s = surface.state();
    if (s.mode == State::Mode::long_)
        return;
    s.panel = State::Panel::none;
    const QStringList& shortlist = s.languageShortlist;
    if (shortlist.size() < 2) {
        if (!s.isGoing())
            s.panel = State::Panel::language;
        surface.redraw();
        return;
    }
    const qsizetype at = shortlist.indexOf(s.translationLanguage);
    const QString next = at < 0 ? shortlist.first() : shortlist[(at + 1) % shortlist.size()];
    s.translationLanguage = next;
    TranslationTargets::setCurrent(next);
    QuillaneLog::write(QStringLiteral("Capture: 译成 → %1（T）").arg(next));
    const std::optional<TranslationLanguage> language = TranslationCatalogue::named(next);
    surface.say(language ? Localization::string(QStringLiteral("Now into %@"))
                               .replace(QStringLiteral("%@"), language->name)
                         : Localization::string(QStringLiteral("The language changed")));
    surface.redraw();
}

void SurfaceControl::cycleAspect(OverlayView& surface) {
    setAspect(surface, surface.state().aspect.next());
}

void SurfaceControl::setAspect(OverlayView& surface, CropAspect aspect) {
    State& s = surface.state();
    if (aspect == s.aspect)
        return;
    s.aspect = aspect;
    if (s.selection)
        if (const auto reshaped = SelectionGeometry::reshaped(*s.selection, aspect.ratio(),
                                                              surface.screenFrame()))
            surface.setSelection(*reshaped);
    surface.redraw();
}

CaptureTarget SurfaceControl::editTarget(const OverlayView& surface) {
    const State& s = surface.state();
    if (s.chosenWindow)
        return *s.chosenWindow;
    return s.selection.value_or(surface.screenFrame());
}

// --- Hover ---

void SurfaceControl::tick(OverlayView& surface) {
    State& s = surface.state();
    const QPointF m = surface.pointer();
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

void SurfaceControl::moveAim(OverlayView& surface, QPointF view) {
    State& s = surface.state();
    s.colourHover = view;
    surface.preview().lastDirtyForTesting = {surface.viewBounds()};
    surface.redraw();
    const bool onBar = CaptureBar::layout(surface).capsule.contains(view);
    surface.setPointerShape(onBar ? Qt::ArrowCursor : Qt::CrossCursor);
}

void SurfaceControl::refreshHover(OverlayView& surface) {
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
    if (under && s.chosenWindow && *under == *s.chosenWindow)
        under.reset();
    setHovered(surface, under);
    surface.setPointerShape(Qt::CrossCursor);
}

void SurfaceControl::setHovered(OverlayView& surface,
                                const std::optional<PickableWindow>& window) {
    State& s = surface.state();
    if (window == s.hovered)
        return;
    s.hovered = window;
    surface.redraw();
}

// --- The colour picker's aim ---

QPointF SurfaceControl::picturePoint(const OverlayView& surface, QPointF view) {
    const double s = double(surface.backdrop().width()) / std::max(1.0, surface.viewBounds().width());
    return view * s;
}

void SurfaceControl::armColour(OverlayView& surface) {
    State& s = surface.state();
    if (!choosing(s) || s.colourResult)
        return;
    s.colourAiming = true;
    s.colourResult.reset();
    s.colourCard.reset();
    surface.setSelection(std::nullopt);
    s.hovered.reset();
    clearArms(s);
    s.panel = State::Panel::none;
    s.colourHover = s.lastPointer ? std::optional(surface.toView(*s.lastPointer)) : std::nullopt;
    surface.redraw();
}

void SurfaceControl::takeColour(OverlayView& surface, QPointF p) {
    State& s = surface.state();
    const QRectF bounds = surface.viewBounds();
    if (!s.colourAiming || p.x() < 0 || p.y() < 0 || p.x() >= bounds.width() ||
        p.y() >= bounds.height())
        return;
    const auto sample = ColourSampler::neighbourhood(surface.backdrop(), picturePoint(surface, p), 0);
    if (!sample)
        return;
    s.colourAiming = false;
    s.colourResult = State::ColourResult{p, sample->centreColour};
    s.colourHover.reset();
    surface.endTracking();
    surface.redraw();
}

} // namespace quillane
