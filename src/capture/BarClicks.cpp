/*
 * Tests a point against the toolbar's current layout and turns it into a request, a change of
 * state or a tool tip. takeClick() lays the bar out once and hands it to one of three handlers: a
 * shown result comes first, then an open menu, then the row of capture tools. Steps given to
 * surface.post() hold the surface by reference, so it must outlive them. chipName() chooses
 * between its two sets of tips by CaptureBar::collapsed() instead.
 */
#include "capture/BarClicks.h"

#include "capture/CaptureBar.h"
#include "capture/OverlayActions.h"
#include "capture/OverlayControls.h"
#include "capture/PresentationSetting.h"
#include "core/Localization.h"
#include "core/QuillaneLog.h"
#include "editor/ColourSampler.h"
#include "settings/TranslationCatalogue.h"
#include "settings/TranslationTargets.h"
#include "capture/WholeNumber.h"

#include <cmath>

namespace quillane {

namespace {

using State = CaptureState;

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Handles a press while a result is shown. The second exit and the close button are tested before
// the capsule, so where they overlap it their action wins. The answer is true even for a press
// that hits nothing, so takeClick() reports it as taken.
bool takeResultClick(OverlayControls& surface, const CaptureBar::Bar& bar, QPointF p) {
    QuillaneLog::write(BarClicks::pressLine(surface, p));
    const std::optional<CaptureBar::SecondExit> second = CaptureBar::secondExit(surface);
    if (second && bar.second.contains(p)) {
        // The exit is copied into the step because the local it comes from is gone when the step
        // runs.
        surface.post([&surface, exit = *second] {
            if (exit.isPicture())
                surface.requests.onFinishInPlaceImage(*exit.picture);
            else
                surface.requests.onFinishTranslation(exit.words + QStringLiteral("\n\n") +
                                                     exit.translation);
        });
    } else if (bar.close.contains(p)) {
        surface.post([&surface] { surface.requests.onCancel(); });
    } else if (CaptureBar::pillLive(surface) && bar.capsule.contains(p)) {
        surface.post([&surface] {
            // The state is read when the step runs, not at the press: a colour result is handed
            // over as hex text, anything else goes to finishReading().
            const State& now = surface.state();
            if (now.colourResult)
                surface.requests.onFinishColour(ColourSampler::hex(now.colourResult->colour));
            else
                OverlayActions::finishReading(surface);
        });
    }
    return true;
}

// A press closes the open menu even when it misses the rows. The rows come from a layout the
// caller made while the menu was still open, so clearing the panel first does not lose them.
void takeMenuClick(OverlayControls& surface, const CaptureBar::Bar& bar, QPointF p) {
    State& s = surface.state();
    // Kept before the panel is cleared, since it decides which rows are tested.
    const State::Panel panel = s.panel;
    s.panel = State::Panel::none;
    if (panel == State::Panel::ratio) {
        for (const auto& [aspect, cell] : bar.options)
            if (cell.contains(p)) {
                OverlayActions::setAspect(surface, aspect);
                break;
            }
    } else if (panel == State::Panel::language) {
        for (const auto& [code, row] : bar.languageRows)
            if (row.contains(p)) {
                // The state and the stored target are written together so that both name the same
                // language.
                s.translationLanguage = code;
                TranslationTargets::writeTarget(code);
                QuillaneLog::write(QStringLiteral("Capture: 译成 → %1").arg(code));
                break;
            }
    } else {
        // Reached for any panel other than ratio and language, so a new kind of menu needs its own
        // branch above.
        for (const auto& [way, row] : bar.presentationRows)
            if (row.contains(p)) {
                s.presentation = way;
                PresentationSetting::writeSetting(
                    PresentationSetting::rawValue(way));
                QuillaneLog::write(QStringLiteral("Capture text: translation goes %1")
                                       .arg(way == State::Presentation::inPlace
                                                ? QStringLiteral("in place")
                                                : QStringLiteral("side by side")));
                break;
            }
    }
    surface.redraw();
}

// Goes through the tools in turn and stops at the first one that holds the point. A null QRectF
// contains no point, so a tool without a rect is passed over.
bool takeShotClick(OverlayControls& surface, const CaptureBar::Bar& bar, QPointF p) {
    State& s = surface.state();
    if (bar.languageMenu.contains(p) || bar.language.contains(p)) {
        // In long mode the press is taken but no menu opens.
        if (s.mode != State::Mode::long_) {
            s.panel = State::Panel::language;
            surface.redraw();
        }
    } else if (bar.presentationMenu.contains(p)) {
        // Tested before the whole presentation button: a point in both areas opens the menu, while
        // the rest of the button translates at once.
        s.panel = State::Panel::presentation;
        surface.redraw();
    } else if (bar.presentation.contains(p)) {
        OverlayActions::translateNow(surface);
    } else if (bar.button.contains(p)) {
        s.panel = State::Panel::ratio;
        surface.redraw();
    } else if (bar.long_.contains(p)) {
        OverlayActions::longChip(surface);
    } else if (bar.read.contains(p)) {
        OverlayActions::armRead(surface);
    } else if (bar.colour.contains(p)) {
        OverlayActions::armColour(surface);
    } else if (bar.edit.contains(p)) {
        // The target is worked out when the step runs, so it follows the state of that moment.
        surface.post([&surface] { surface.requests.onEdit(OverlayActions::editTarget(surface)); });
    } else if (s.againShown && bar.again.contains(p)) {
        surface.post([&surface] { surface.requests.onAgain(); });
    } else if (bar.confirm.contains(p)) {
        // While colourAiming is set, the press is taken without confirming anything.
        if (!s.colourAiming)
            surface.post([&surface] { OverlayActions::confirm(surface); });
    } else {
        // A gap between tools belongs to the toolbar and is taken; a point outside the capsule is
        // left to the caller.
        return bar.capsule.contains(p);
    }
    return true;
}

// Tests the second exit before the close button, as takeResultClick() does, so the tip names what
// a press there would do. The capsule itself has no tip.
std::optional<QString> collapsedTip(const OverlayModel& surface, const CaptureBar::Bar& bar,
                                    QPointF p) {
    const std::optional<CaptureBar::SecondExit> second = CaptureBar::secondExit(surface);
    if (second && bar.second.contains(p))
        return second->isPicture() ? Localization::localized("The translated picture")
                                   : Localization::localized("Both texts · the words and their translation");
    if (bar.close.contains(p))
        return Localization::localized("Leave without taking it");
    return std::nullopt;
}

QString presentationName(State::Presentation presentation) {
    return presentation == State::Presentation::inPlace ? Localization::localized("In place") : Localization::localized("Side by side");
}

std::optional<QString> shotTip(const OverlayModel& surface, const CaptureBar::Bar& bar,
                               QPointF p) {
    const State& s = surface.state();
    const QString joint = QStringLiteral(" · ");
    if (bar.languageMenu.contains(p))
        return Localization::localized("Language · which one it translates into");
    if (bar.button.contains(p))
        return Localization::localized("Ratio · the shape of the frame");
    if (bar.long_.contains(p))
        return Localization::localized("Long · scroll down, Return when done");
    if (bar.read.contains(p))
        return Localization::localized("Text · the words in the area");
    if (bar.colour.contains(p))
        return Localization::localized("Colour Picker");
    if (bar.language.contains(p)) {
        // A code that the catalogue does not know is shown as the code itself.
        const auto language = TranslationCatalogue::named(s.translationLanguage);
        return Localization::localized("Language · which one it translates into") + joint +
               (language ? language->name : s.translationLanguage);
    }
    // With inPlace chosen, the menu part reads "Where the translation goes · In place" and the
    // rest of the button "Translate · In place", before localization.
    if (bar.presentation.contains(p))
        return (bar.presentationMenu.contains(p) ? Localization::localized("Where the translation goes") : Localization::localized("Translate")) +
               joint + presentationName(s.presentation);
    if (bar.edit.contains(p))
        return Localization::localized("Edit · take it and open the editor");
    if (s.againShown && bar.again.contains(p))
        return Localization::localized("Again · put the last frame back");
    if (bar.confirm.contains(p))
        return s.translateArmed
                   ? Localization::localized("Translate · Return, a double-click, or this button · esc leaves")
                   : Localization::localized("Capture · Return, a double-click, or this button · esc leaves without one");
    return std::nullopt;
}

} // namespace

// The pill is written as its horizontal span and then its vertical one: left 100, width 80, y 10
// and height 30 come out as 100…180×10…40. It makes its own layout, so it does not depend on
// takeClick() having run.
QString BarClicks::pressLine(const OverlayModel& surface, QPointF p) {
    const CaptureBar::Bar bar = CaptureBar::layout(surface);
    const State& s = surface.state();
    return QStringLiteral("Capture text: bar press at %1,%2 — pill %3…%4×%5…%6, live %7, translating %8")
        .arg(wholeNumber(p.x()), wholeNumber(p.y()), wholeNumber(bar.done.left()), wholeNumber(bar.done.right()),
             wholeNumber(bar.done.y()), wholeNumber(bar.done.y() + bar.done.height()),
             flag(CaptureBar::pillLive(surface)), flag(s.translating));
}

bool BarClicks::takeClick(OverlayControls& surface, QPointF p) {
    const CaptureBar::Bar bar = CaptureBar::layout(surface);
    const State& s = surface.state();
    // A shown result wins over an open menu: the panel is not looked at while a result is up.
    if (surface.isReading() || s.colourResult)
        return takeResultClick(surface, bar, p);
    // With a menu open the press goes to the menu alone, so pressing another tool first closes the
    // menu and needs a second press to act.
    if (s.panel != State::Panel::none) {
        takeMenuClick(surface, bar, p);
        return true;
    }
    return takeShotClick(surface, bar, p);
}

std::optional<QString> BarClicks::chipName(const OverlayModel& surface, QPointF p) {
    const CaptureBar::Bar bar = CaptureBar::layout(surface);
    if (CaptureBar::collapsed(surface))
        return collapsedTip(surface, bar, p);
    return shotTip(surface, bar, p);
}

} // namespace quillane
