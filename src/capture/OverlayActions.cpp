/*
 * Turns a key or chip action into changes of the shared capture state, then either redraws or
 * hands the outcome to the surface's request callbacks. With no selection, asking for a reading, a
 * translation or a long capture sets an arm flag; with one, the work starts at once. Readings and
 * translations both go through startReading, which records the purpose that finishReading later
 * uses to choose between the words and their translation. State is updated before a request goes
 * out, because the guards on repeated calls read that same state.
 */
#include "capture/OverlayActions.h"

#include "capture/LongCapture.h"
#include "capture/OverlayControls.h"
#include "capture/WholeNumber.h"
#include "core/Localization.h"
#include "core/QuillaneLog.h"
#include "platform/Graphemes.h"
#include "settings/TranslationCatalogue.h"
#include "settings/TranslationTargets.h"

namespace quillane {

namespace {

using State = CaptureState;

// Callers clear all three arms before setting one, so at most one of these is set by the code
// here. Colour aiming is a separate flag and stays as it was.
void clearArms(State& s) {
    s.longArmed = false;
    s.readArmed = false;
    s.translateArmed = false;
}

} // namespace

void OverlayActions::confirm(OverlayControls& surface) {
    State& s = surface.state();
    // While a colour is being aimed at or its result is present, confirming does nothing.
    if (s.colourAiming || s.colourResult)
        return;
    // The translation arm is tested before the chosen window, so an armed translation reads the
    // selection, or the whole screen without one, even when a window is chosen.
    const QRectF whole = s.selection.value_or(surface.screenFrame());
    if (s.translateArmed)
        beginTranslation(surface, whole);
    else if (s.chosenWindow)
        surface.requests.onPick(*s.chosenWindow);
    else
        surface.requests.onFinish(whole);
}

void OverlayActions::armRead(OverlayControls& surface) {
    State& s = surface.state();
    if (s.mode == State::Mode::long_ || s.reading)
        return;
    // An existing selection is read at once and no arm is left behind for a later area.
    if (s.selection) {
        startReading(surface, *s.selection, State::ReadingPurpose::hang);
        return;
    }
    clearArms(s);
    s.readArmed = true;
    s.panel = State::Panel::none;
    surface.redraw();
}

void OverlayActions::armLong(OverlayControls& surface) {
    State& s = surface.state();
    clearArms(s);
    s.longArmed = true;
    s.panel = State::Panel::none;
    surface.redraw();
}

void OverlayActions::longChip(OverlayControls& surface) {
    if (const std::optional<QRectF> selection = surface.state().selection)
        LongCapture::enter(surface, *selection);
    else
        armLong(surface);
}

void OverlayActions::translateNow(OverlayControls& surface) {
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

void OverlayActions::beginTranslation(OverlayControls& surface, const QRectF& rect) {
    State& s = surface.state();
    // startReading refuses while a reading is set, so the old one is dropped first; otherwise a
    // translation asked for during a reading would be ignored.
    s.reading.reset();
    s.translateArmed = false;
    const bool inPlace = s.presentation == State::Presentation::inPlace;
    QuillaneLog::write(inPlace ? QStringLiteral("Capture text: asked at once, in place")
                               : QStringLiteral("Capture text: asked at once, side by side"));
    startReading(surface, rect,
                 inPlace ? State::ReadingPurpose::inPlace : State::ReadingPurpose::translate);
}

void OverlayActions::startReading(OverlayControls& surface, const QRectF& rect,
                                  State::ReadingPurpose purpose) {
    State& s = surface.state();
    if (s.mode == State::Mode::long_ || s.reading)
        return;
    clearArms(s);
    s.panel = State::Panel::none;
    // The area read also becomes the selection. This matters when confirm passes the whole screen
    // because nothing was selected.
    surface.setSelection(rect);
    s.hovered.reset();
    // Set before the request below, so another call to startReading returns early while this
    // reading is present.
    s.reading = State::Going{};
    s.readingPurpose = purpose;
    // A new translation must not show the previous one's text, refusal, note or in-place picture.
    // A hang reading leaves these fields alone.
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
    QString line = QStringLiteral("Capture text: reading %1 pt").arg(wholeSize(rect));
    if (purpose == State::ReadingPurpose::translate)
        line += QStringLiteral(", to translate");
    else if (purpose == State::ReadingPurpose::inPlace)
        line += QStringLiteral(", in place");
    QuillaneLog::write(line);
}

void OverlayActions::askTranslation(OverlayControls& surface, const QString& words) {
    State& s = surface.state();
    if (s.translating)
        return;
    // Marks the translation as running before the request, which turns away a second call and
    // keeps finishReading from handing over words too early.
    s.translating = true;
    s.refusal.reset();
    s.translateNoop = false;
    surface.redraw();
    QuillaneLog::write(
        QStringLiteral("Capture text: translating %1 character(s)").arg(Graphemes::count(words)));
    surface.requests.onTranslate(words);
}

// Does nothing until there are words. A hang reading hands over the words themselves; other
// purposes wait for a running translation, then send the shown translation, or the original words
// if there is none.
void OverlayActions::finishReading(OverlayControls& surface) {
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

void OverlayActions::cycleLanguage(OverlayControls& surface) {
    State& s = surface.state();
    if (s.mode == State::Mode::long_)
        return;
    s.panel = State::Panel::none;
    const QStringList& shortlist = s.languageShortlist;
    // With fewer than two languages there is nothing to cycle through, so the language panel opens
    // instead, unless work is going on; then it just stays closed.
    if (shortlist.size() < 2) {
        if (!s.isGoing())
            s.panel = State::Panel::language;
        surface.redraw();
        return;
    }
    const qsizetype at = shortlist.indexOf(s.translationLanguage);
    // Wraps at the end: in a list of three, index 2 gives (2 + 1) % 3 = 0, the first. A current
    // language outside the list also leads to the first.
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

void OverlayActions::cycleAspect(OverlayControls& surface) {
    setAspect(surface, surface.state().aspect.next());
}

void OverlayActions::setAspect(OverlayControls& surface, CropAspect aspect) {
    State& s = surface.state();
    if (aspect == s.aspect)
        return;
    // The ratio is kept even without a selection. If reshaping yields no rectangle, the selection
    // stays as it was.
    s.aspect = aspect;
    if (s.selection)
        if (const auto reshaped = SelectionGeometry::reshaped(*s.selection, aspect.ratio(),
                                                              surface.screenFrame()))
            surface.setSelection(*reshaped);
    surface.redraw();
}

CaptureTarget OverlayActions::editTarget(const OverlayModel& surface) {
    const State& s = surface.state();
    if (s.chosenWindow)
        return *s.chosenWindow;
    return s.selection.value_or(surface.screenFrame());
}

void OverlayActions::armColour(OverlayControls& surface) {
    State& s = surface.state();
    if (!s.isChoosing() || s.colourResult)
        return;
    s.colourAiming = true;
    s.colourResult.reset();
    s.colourCard.reset();
    surface.setSelection(std::nullopt);
    s.hovered.reset();
    clearArms(s);
    s.panel = State::Panel::none;
    // Seeds the hover from the last known pointer, converted from global to view points, so the
    // redraw need not wait for the pointer to move.
    s.colourHover = s.lastPointer ? std::optional(surface.toView(*s.lastPointer)) : std::nullopt;
    surface.redraw();
}

} // namespace quillane
