/*
 * Works out what the toolbar says and where its parts lie, from the overlay's state, the
 * translation settings and the font metrics. layout measures the widest line it may have to show,
 * fixes the capsule's width from that, places the parts from left to right and lays out the open
 * menu last, since the menu hangs on those rectangles. It fills the shot chips and the collapsed
 * buttons alike, so a caller must ask collapsed, secondExit and pillLive which of them count.
 * lineText and middleLabel return at the first match, so the order of their tests is their
 * priority.
 */
#include "capture/CaptureBar.h"

#include "capture/CaptureInk.h"
#include "capture/LongStitcher.h"
#include "capture/OverlayModel.h"
#include "core/Localization.h"
#include "core/QuillaneLog.h"
#include "editor/ColourSampler.h"
#include "intake/ResultCount.h"
#include "settings/TranslationCatalogue.h"
#include "settings/TranslationTargets.h"

#include <QFontMetricsF>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

using State = CaptureState;

// The placeholder is replaced after the lookup, so a localized string has to keep its %@ or the
// value will not appear.
QString filled(const char* english, const QString& value) {
    return Localization::localized(english).replace(QStringLiteral("%@"), value);
}

// Empty when the catalogue does not know the current target. Callers then fall back to a wording
// without a language name.
std::optional<QString> currentName() {
    const std::optional<TranslationLanguage> language =
        TranslationCatalogue::named(TranslationTargets::current());
    return language ? std::optional(language->name) : std::nullopt;
}

QString languageChangeNote(const QString& code) {
    const std::optional<TranslationLanguage> language = TranslationCatalogue::named(code);
    return language ? filled("Now into %@", language->name) : Localization::localized("The language changed");
}

// Measures every aspect, not just the current one, so that the chip and the menu cells keep their
// width when another ratio is picked.
double widestRatioTitle(const QFont& font) {
    double widest = 0;
    for (const CropAspect& aspect : CropAspect::allCases())
        widest = std::max(widest, CaptureBar::textWidth(aspect.title(), font));
    return widest;
}

// The result lies inside the chip and shares its right edge, so a press on the menu part is also
// inside the chip and has to be tested first.
QRectF rightPart(const QRectF& chip, double width) {
    return QRectF(chip.right() - width, chip.y(), width, chip.height());
}

// y-up: a rectangle's top edge is y + height.
double topOf(const QRectF& r) { return r.y() + r.height(); }

// Opens the panel upwards, 8 above the capsule, and keeps it 8 away from the sides of the view.
QRectF panelAt(const QRectF& capsule, double viewWidth, double wantedX, double width,
               double height) {
    // The right margin is applied last and so wins when both cannot hold: in a view 300 wide, a
    // panel of 290 lands at 2, not at 8.
    const double x = std::min(viewWidth - width - 8, std::max(wantedX, 8.0));
    return QRectF(x, topOf(capsule) + 8, width, height);
}

// Needs the capsule and the chips placed already. While no menu is open, or outside shot mode, the
// panel and the lists stay empty.
void layOutMenus(const OverlayModel& surface, CaptureBar::Bar& bar) {
    const State& s = surface.state();
    if (s.panel == State::Panel::none || s.mode != State::Mode::shot)
        return;
    const double viewWidth = surface.viewBounds().width();
    const QFont& font = CaptureInk::chipFont();
    if (s.panel == State::Panel::ratio) {
        const double c = widestRatioTitle(font) + 26;
        // Three cells, two gaps of 6 and a margin of 10 on each side: 3c + 12 + 20.
        const double width = 3 * c + 32;
        // Puts the panel's right edge 16 past the middle of the ratio chip, unless panelAt moves
        // it. The height of 110 holds three rows: three times 26, two gaps of 6 and two margins of
        // 10.
        bar.panel = panelAt(bar.capsule, viewWidth, bar.button.center().x() - width + 16, width, 110);
        const QList<CropAspect>& all = CropAspect::allCases();
        for (int i = 0; i < all.size(); ++i) {
            // With y up, rows go down by subtracting. A cell's lower edge is 36 below the panel's
            // top, its margin of 10 plus its height of 26, and each further row is 32 lower. Index
            // 4 is row 1, column 1, so it sits 68 below the top.
            const double bottom = topOf(bar.panel) - 36 - 32 * (i / 3);
            bar.options.append({all[i], QRectF(bar.panel.x() + 10 + (i % 3) * (c + 6), bottom, c, 26)});
        }
    } else if (s.panel == State::Panel::language) {
        QStringList codes;
        double widest = 0;
        for (const QString& code : TranslationTargets::chosen())
            if (const auto language = TranslationCatalogue::named(code)) {
                codes << code;
                widest = std::max(widest, CaptureBar::textWidth(language->name, font));
            }
        const qsizetype n = codes.size();
        const double rowWidth = n == 0 ? 100 : widest + 40;
        // Rows of 26 with gaps of 4 and margins of 10: three languages give 78 + 8 + 20 = 106.
        // With none, the gap term would be negative, so the margins alone are used.
        const double height = n == 0 ? 20 : n * 26 + 4 * (n - 1) + 20;
        bar.panel = panelAt(bar.capsule, viewWidth, bar.language.x(), rowWidth + 20, height);
        for (qsizetype i = 0; i < n; ++i)
            bar.languageRows.append({codes[i], QRectF(bar.panel.x() + 10,
                                                      topOf(bar.panel) - 36 - 30 * i, rowWidth, 26)});
    } else {
        const double rowWidth = std::max(CaptureBar::textWidth(Localization::localized("Side by side"), font),
                                         CaptureBar::textWidth(Localization::localized("In place"), font)) + 40;
        // Two rows of 26, one gap of 4 and two margins of 10 make 76. The second row's lower edge
        // is therefore at 66, 30 below the first.
        bar.panel = panelAt(bar.capsule, viewWidth, bar.presentation.x(), rowWidth + 20, 76);
        bar.presentationRows.append({State::Presentation::card,
                                     QRectF(bar.panel.x() + 10, topOf(bar.panel) - 36, rowWidth, 26)});
        bar.presentationRows.append({State::Presentation::inPlace,
                                     QRectF(bar.panel.x() + 10, topOf(bar.panel) - 66, rowWidth, 26)});
    }
}

} // namespace

double CaptureBar::textWidth(const QString& text, const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

QString CaptureBar::lineTranslating() {
    const std::optional<QString> name = currentName();
    return name ? filled("Translating into %@…", *name) : Localization::localized("Translating…");
}

QString CaptureBar::lineTranslated() {
    const std::optional<QString> name = currentName();
    return name ? filled("The words, in %@", *name) : Localization::localized("The words, in the other language");
}

// The first state that matches gives the line. Notes come first so that a message is not hidden by
// the guidance for the mode underneath, and the plain invitation to drag is what remains when
// nothing else applies.
QString CaptureBar::lineText(const OverlayModel& surface) {
    const State& s = surface.state();
    if (s.longNote)
        return *s.longNote;
    if (surface.preview().previewNote)
        return *surface.preview().previewNote;
    if (s.saidNote)
        return *s.saidNote;
    if (s.translating)
        return lineTranslating();
    if (s.refusal) {
        switch (*s.refusal) {
        case State::Refusal::unsure: return Localization::localized("Cannot tell which language these words are in");
        case State::Refusal::unsupported:
            return Localization::localized("This computer cannot translate between those two languages");
        case State::Refusal::failed: return Localization::localized("Those words could not be translated");
        }
    }
    if (s.translateNoop)
        return Localization::localized("Those words are already in this language");
    if (s.translateNote)
        return *s.translateNote;
    if (surface.isReading())
        return surface.shownTranslation() ? lineTranslated()
                                          : Localization::localized("The words in this area");
    if (s.colourResult)
        return Localization::localized("The colour at that pixel");
    // Empty on purpose of the order: while aiming, none of the drag guidance below may show.
    if (s.colourAiming)
        return QString();
    if (s.mode == State::Mode::long_ || surface.preview().previewLong)
        return Localization::localized("Scroll up or down · Return when done");
    if (s.readArmed)
        return Localization::localized("Drag the area whose words you want");
    if (s.translateArmed)
        return Localization::localized("Drag the area to translate");
    if (s.longArmed)
        return Localization::localized("Drag the area that should keep growing");
    // Tested before the selection, so a chosen window that fills the screen is still called a
    // window.
    if (s.chosenWindow)
        return Localization::localized("Window · Return to capture");
    // Has to precede the general selection line, which would match a whole-screen selection too.
    if (s.selection && *s.selection == surface.screenFrame() && s.mode == State::Mode::shot)
        return Localization::localized("Whole screen · Return to capture");
    if (s.selection || surface.preview().previewSelection)
        return Localization::localized("Drag an edge to adjust · Return to capture");
    return Localization::localized("Drag out an area · click a window · Space for the whole screen");
}

// Lists the lines the capsule must have room for, so that its width holds still while the guidance
// changes. A new line in lineText belongs here as well, because the painter does not clip and a
// longer text would run over its neighbours.
QStringList CaptureBar::measuredLines(const OverlayModel& surface) {
    const State& s = surface.state();
    QStringList lines{
        Localization::localized("Drag an edge to adjust · Return to capture"),
        Localization::localized("Whole screen · Return to capture"),
        Localization::localized("Window · Return to capture"),
        Localization::localized("Drag out an area · click a window · Space for the whole screen"),
        Localization::localized("Drag the area that should keep growing"),
        Localization::localized("Drag the area whose words you want"),
        Localization::localized("Drag the area to translate"),
        Localization::localized("The colour at that pixel"),
        Localization::localized("Scroll up or down · Return when done"),
        Localization::localized("The words in this area"),
        lineTranslating(),
        lineTranslated(),
        Localization::localized("Those words could not be translated"),
        Localization::localized("Those words are already in this language"),
        Localization::localized("Cannot tell which language these words are in"),
        Localization::localized("This computer cannot translate between those two languages"),
        s.longNote.value_or(QString()),
        surface.preview().previewNote.value_or(QString()),
        s.translateNote.value_or(QString()),
        Localization::localized("The area changed size while it was being captured."),
        Localization::localized("That scroll was too fast to follow — go a little slower."),
        Localization::localized("That is as long as one picture can be."),
    };
    // The notes for the shortlisted languages are measured ahead, so switching between them does
    // not resize the capsule.
    for (const QString& code : s.languageShortlist)
        lines << languageChangeNote(code);
    return lines;
}

// Decides which of the two sets of rectangles from layout is in use. A colour result collapses the
// toolbar as a reading does, but aiming for a colour does not.
bool CaptureBar::collapsed(const OverlayModel& surface) {
    const State& s = surface.state();
    return s.mode == State::Mode::long_ || surface.isReading() || s.colourResult ||
           surface.preview().previewLong;
}

QString CaptureBar::middleLabel(const OverlayModel& surface) {
    const State& s = surface.state();
    if (s.colourResult)
        return ColourSampler::hex(s.colourResult->colour);
    // Left blank during a translation, where the guidance line carries the progress message.
    if (s.translating)
        return QString();
    if (const std::optional<QString> translation = surface.shownTranslation())
        return ResultCount::label(*translation);
    if (s.isGoing())
        return Localization::localized("Reading…");
    if (s.isNothing())
        return Localization::localized("No text found");
    if (const std::optional<QString> words = surface.words())
        return ResultCount::label(*words);
    if (surface.preview().previewLong)
        return QStringLiteral("%1 pt").arg(*surface.preview().previewLong);
    // Before the first frame there is no height worth showing. The stitched height is divided by
    // the screen's pixel ratio to give points, so 1500 at a ratio of 2 reads 750 pt; with no
    // screen the ratio counts as 1.
    if (s.mode == State::Mode::long_ && surface.stitcher().frameCount() >= 1) {
        const double scale = surface.captureScreen() ? surface.captureScreen()->devicePixelRatio() : 1.0;
        return QStringLiteral("%1 pt").arg(qint64(std::round(surface.stitcher().height() / scale)));
    }
    return QString();
}

std::optional<CaptureBar::SecondExit> CaptureBar::secondExit(const OverlayModel& surface) {
    const State& s = surface.state();
    // A translated picture takes precedence, and the text fields then stay empty.
    if (s.inPlaceImage)
        return SecondExit{s.inPlaceImage, {}, {}};
    const std::optional<QString> words = surface.words();
    const std::optional<QString> translation = surface.shownTranslation();
    // Offering words beside their translation needs both texts, neither empty and the two not
    // equal. If "OK" is translated as "OK", there is no second button.
    if (words && translation && !words->isEmpty() && !translation->isEmpty() &&
        *words != *translation)
        return SecondExit{std::nullopt, *words, *translation};
    return std::nullopt;
}

// Tells whether Done can be used. Long captures and colour results have it at once, while a
// reading must have its words first.
bool CaptureBar::pillLive(const OverlayModel& surface) {
    const State& s = surface.state();
    if (s.mode == State::Mode::long_ || surface.preview().previewLong || s.colourResult)
        return true;
    if (!surface.words())
        return false;
    // A reading made in order to translate waits for the translation. One made for another purpose
    // keeps Done while a translation runs.
    return !(s.readingPurpose == State::ReadingPurpose::translate && s.translating);
}

CaptureBar::Bar CaptureBar::layout(const OverlayModel& surface) {
    const State& s = surface.state();
    Bar bar;
    double lineWidth = 0;
    for (const QString& text : measuredLines(surface))
        lineWidth = std::max(lineWidth, textWidth(text, CaptureInk::lineFont()));
    // Keeps a usable capsule if the font reports no width for any line.
    if (lineWidth <= 0)
        lineWidth = 200;
    const double ratioWidth = widestRatioTitle(CaptureInk::buttonFont()) + 26 + 3 + 9 + 8;
    // The 329 is the sum of the fixed widths, gaps and margins placed below, and the extra chip
    // adds its 30 and a gap of 4, giving 363. Changing a chip or gap means changing these sums, or
    // confirm will no longer end 13 from the capsule's right edge.
    const double width = lineWidth + ratioWidth + (s.againShown ? 363 : 329);
    const QRectF frame = surface.screenFrame();
    const QRectF visible = surface.visibleFrame();
    const double x = std::round((surface.viewBounds().width() - width) / 2);
    // The distance from the screen's bottom to its usable area, plus 20. If that area starts 48
    // up, the capsule sits at 68; the max stops a lower start from pulling it down.
    const double y = std::max(0.0, visible.y() - frame.y()) + 20;
    bar.capsule = QRectF(x, y, width, capsuleHeight);
    const double m = y + capsuleHeight / 2;
    // Chips are 26 high in a capsule of 34, which leaves 4 above and below.
    const double chipY = m - 13;
    auto chip = [chipY](double left, double w) { return QRectF(left, chipY, w, 26); };

    bar.line = QRectF(x + 13, m - 8, lineWidth, 16);
    bar.lineText = lineText(surface);
    bar.divider = QRectF(bar.line.right() + 10, m - 8, 1, 16);
    bar.button = chip(bar.divider.x() + 11, ratioWidth);
    bar.buttonText = s.aspect.title();
    bar.language = chip(bar.button.right() + 4, 46);
    // Takes the last 16 of 46, so the body keeps the 30 of a plain chip.
    bar.languageMenu = rightPart(bar.language, 16);
    bar.presentation = chip(bar.language.x() + 50, 46);
    bar.presentationMenu = rightPart(bar.presentation, 16);
    // The step of 56 is the chip's 46 and a wider gap of 10, which sets the tools apart. Between
    // the plain chips the step is 34: 30 and a gap of 4.
    bar.long_ = chip(bar.presentation.x() + 56, 30);
    bar.read = chip(bar.long_.x() + 34, 30);
    bar.colour = chip(bar.read.x() + 34, 30);
    double previous = bar.colour.x();
    // The edit chip follows whichever chip came last, so it and confirm shift by 34 when this one
    // is shown.
    if (s.againShown) {
        bar.again = chip(previous + 34, 30);
        previous = bar.again.x();
    }
    bar.edit = chip(previous + 34, 30);
    bar.confirm = chip(bar.edit.right() + 10, 30);

    // The collapsed buttons are placed from the right edge inwards. Done takes the same place as
    // confirm, 43 from the right, so the finishing button does not move when the toolbar
    // collapses.
    bar.done = chip(bar.capsule.right() - 43, 30);
    bar.close = chip(bar.done.x() - 34, 30);
    bar.second = chip(bar.close.x() - 34, 30);
    bar.middle = QRectF(bar.button.x(), bar.line.y(), bar.capsule.right() - 13 - bar.button.x(), 16);
    bar.middleText = middleLabel(surface);
    // Comes last because the panels take their position from the capsule and the chips above.
    layOutMenus(surface, bar);
    return bar;
}

} // namespace quillane
