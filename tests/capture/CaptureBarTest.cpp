/*
 * Checks where the capture toolbar puts its chips, menus and guidance line, and what presses on it
 * do. CaptureBar::layout works from the surface's current state, so a test changes the state, lays
 * the bar out again and compares the result. Presses go through SurfaceControl as a mouseDown and
 * mouseUp pair at points taken from a layout. The y axis grows upwards, so a menu above the
 * capsule has the larger y.
 */
#include "SurfaceFixture.h"

#include "capture/BarClicks.h"
#include "capture/CaptureBar.h"
#include "capture/OverlayActions.h"
#include "capture/SurfaceControl.h"
#include "core/Localization.h"

namespace quillane {
namespace {

using test::SurfaceFixture;
using State = CaptureState;

class CaptureBarTest : public SurfaceFixture {};

TEST_F(CaptureBarTest, chips_sit_in_a_row_that_again_widens_by_one_chip) {
    auto surface = makeSurface();
    const CaptureBar::Bar plain = CaptureBar::layout(*surface);
    // Until a capture is stored, the again chip is an empty rectangle and takes no room. Storing
    // one below puts it between colour and edit and widens the row by one step of 34.
    EXPECT_EQ(plain.again, QRectF());
    EXPECT_EQ(plain.capsule.height(), 34);
    // Subtracting frame.y() makes the position relative to this screen. If the visible part starts
    // 40 above the bottom edge, the bar sits at 60; max keeps a negative difference from pulling
    // it below 20.
    EXPECT_EQ(plain.capsule.y(), std::max(0.0, surface->visibleFrame().y() - frame.y()) + 20);
    EXPECT_DOUBLE_EQ(plain.confirm.right(), plain.capsule.right() - 13);
    // Both names cover the same rectangle, so the position of a press alone does not tell which of
    // the two is meant.
    EXPECT_EQ(plain.done, plain.confirm);
    EXPECT_EQ(plain.close.x(), plain.done.x() - 34);
    EXPECT_EQ(plain.second.x(), plain.close.x() - 34);
    EXPECT_EQ(plain.languageMenu.width(), 16);
    EXPECT_DOUBLE_EQ(plain.languageMenu.right(), plain.language.right());
    EXPECT_NEAR(plain.capsule.center().x(), frame.width() / 2, 0.5);

    LastCapture::store(LastCapture{LastCapture::Kind::area, QRectF(10, 10, 100, 100), {}});
    auto offered = makeSurface();
    const CaptureBar::Bar again = CaptureBar::layout(*offered);
    EXPECT_DOUBLE_EQ(again.capsule.width(), plain.capsule.width() + 34);
    EXPECT_EQ(again.again.x(), again.colour.x() + 34);
    EXPECT_EQ(again.edit.x(), again.again.x() + 34);
}

// The capsule is centred, so a change of width would shift the chips while the user aims at one.
// The ordinary lines therefore share one width, and a note of 400 letters, too long for it, widens
// the capsule.
TEST_F(CaptureBarTest, the_capsule_keeps_its_width_while_the_text_changes) {
    auto surface = makeSurface();
    const double width = CaptureBar::layout(*surface).capsule.width();
    surface->state().readArmed = true;
    EXPECT_DOUBLE_EQ(CaptureBar::layout(*surface).capsule.width(), width);
    surface->setSelection(frame);
    EXPECT_DOUBLE_EQ(CaptureBar::layout(*surface).capsule.width(), width);
    surface->state().longNote = QString(400, QLatin1Char('m'));
    EXPECT_GT(CaptureBar::layout(*surface).capsule.width(), width);
}

// set brings a fresh surface into the state to be tested. text is the English source string, which
// is translated before the comparison, so the test is not tied to one language.
struct LineCase {
    const char* name;
    std::function<void(CaptureSurface&)> set;
    const char* text;
};

TEST_F(CaptureBarTest, the_guidance_line_follows_the_state) {
    const LineCase cases[] = {
        {"nothing_chosen", [](CaptureSurface&) {},
         "Drag out an area · click a window · Space for the whole screen"},
        {"an_area", [](CaptureSurface& s) { s.setSelection(QRectF(10, 10, 50, 50)); },
         "Drag an edge to adjust · Return to capture"},
        {"the_whole_screen", [](CaptureSurface& s) { SurfaceControl::selectScreen(s); },
         "Whole screen · Return to capture"},
        {"a_window", [](CaptureSurface& s) {
             SurfaceControl::choose(s, PickableWindow{7, QRectF(10, 10, 80, 80), "x", false});
         }, "Window · Return to capture"},
        {"read_armed", [](CaptureSurface& s) { OverlayActions::armRead(s); },
         "Drag the area whose words you want"},
        {"long_armed", [](CaptureSurface& s) { OverlayActions::armLong(s); },
         "Drag the area that should keep growing"},
        {"colour_taken", [](CaptureSurface& s) {
             // Arming comes first. The next case arms without taking a colour, and there the line
             // is empty.
             OverlayActions::armColour(s);
             s.state().colourHover = QPointF(5, 5);
             SurfaceControl::takeColour(s, QPointF(5, 5));
         }, "The colour at that pixel"},
        {"aiming_a_colour", [](CaptureSurface& s) { OverlayActions::armColour(s); }, ""},
        {"words_found", [](CaptureSurface& s) { s.preview().previewReading = "words"; },
         "The words in this area"},
        {"refused", [](CaptureSurface& s) { s.state().refusal = State::Refusal::failed; },
         "Those words could not be translated"},
        {"a_note_first", [](CaptureSurface& s) {
             // Reading is armed as well, to show that a note wins over the armed line.
             s.state().readArmed = true;
             s.state().longNote = "The note";
         }, "The note"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new surface for each case, so that no arm, selection or note carries over from the one
        // before.
        auto surface = makeSurface();
        c.set(*surface);
        EXPECT_EQ(CaptureBar::layout(*surface).lineText, Localization::string(QString::fromUtf8(c.text)));
    }
}

TEST_F(CaptureBarTest, menus_open_above_the_capsule_and_stay_on_the_screen) {
    auto surface = makeSurface();
    // A fixed list of three languages makes the height predictable: three rows of 30 and 16 of
    // padding give 106. The presentation menu below has two rows, 60 + 16 = 76.
    TranslationTargets::readList = [] { return std::optional(QStringList{"zh-Hans", "zh-Hant", "en"}); };
    surface->state().panel = State::Panel::language;
    CaptureBar::Bar bar = CaptureBar::layout(*surface);
    EXPECT_EQ(bar.panel.height(), 106);
    ASSERT_EQ(bar.languageRows.size(), 3);
    // The first row is the top one, so its y is the larger by one row.
    EXPECT_EQ(bar.languageRows[0].second.y() - bar.languageRows[1].second.y(), 30);
    EXPECT_EQ(bar.panel.y(), bar.capsule.y() + bar.capsule.height() + 8);
    // The reader is static and shared by the whole process, so the fixed list would otherwise
    // reach later tests.
    TranslationTargets::restoreRealStorage();

    surface->state().panel = State::Panel::presentation;
    bar = CaptureBar::layout(*surface);
    ASSERT_EQ(bar.presentationRows.size(), 2);
    EXPECT_EQ(bar.presentationRows[0].first, State::Presentation::card);
    EXPECT_EQ(bar.panel.height(), 76);

    surface->state().panel = State::Panel::ratio;
    bar = CaptureBar::layout(*surface);
    ASSERT_EQ(bar.options.size(), 9);
    EXPECT_EQ(bar.panel.height(), 110);
    // The fourth ratio lies in a lower row than the first: the cells form a grid, filled from the
    // top.
    EXPECT_GT(bar.options[0].second.y(), bar.options[3].second.y());
    for (const auto& [aspect, cell] : bar.options)
        EXPECT_TRUE(bar.panel.contains(cell));

    // In long mode no menu is laid out.
    surface->state().mode = State::Mode::long_;
    EXPECT_EQ(CaptureBar::layout(*surface).panel, QRectF());
}

TEST_F(CaptureBarTest, a_press_on_the_toolbar_never_starts_a_selection) {
    auto surface = makeSurface();
    const CaptureBar::Bar bar = CaptureBar::layout(*surface);
    SurfaceControl::mouseDown(*surface, bar.capsule.topLeft() + QPointF(5, 5), false);
    // barPress marks the press as the toolbar's own, and the release that follows must not leave a
    // selection behind.
    EXPECT_TRUE(surface->state().barPress);
    SurfaceControl::mouseUp(*surface);
    EXPECT_FALSE(surface->state().selection);
    // The long chip without a selection arms; the read chip moves the arm over.
    SurfaceControl::mouseDown(*surface, bar.long_.center(), false);
    SurfaceControl::mouseUp(*surface);
    EXPECT_EQ(surface->pickedChipsForTesting(), QStringList{"long"});
    SurfaceControl::mouseDown(*surface, bar.read.center(), false);
    SurfaceControl::mouseUp(*surface);
    // The list holds "read" alone, so arming one chip disarms the other.
    EXPECT_EQ(surface->pickedChipsForTesting(), QStringList{"read"});
    // A press on the ratio chip opens its menu; a cell picks the ratio and refits.
    surface->setSelection(QRectF(100, 100, 400, 100));
    SurfaceControl::mouseDown(*surface, bar.button.center(), false);
    SurfaceControl::mouseUp(*surface);
    ASSERT_EQ(surface->state().panel, State::Panel::ratio);
    // The bar laid out at the start predates the open menu, so the cells have to come from a new
    // layout.
    const CaptureBar::Bar open = CaptureBar::layout(*surface);
    SurfaceControl::mouseDown(*surface, open.options[1].second.center(), false);
    SurfaceControl::mouseUp(*surface);
    EXPECT_EQ(surface->state().panel, State::Panel::none);
    EXPECT_EQ(surface->state().aspect, CropAspect::square);
    // The square keeps the corner at 100,100 and the width of 400, and the height follows: 100
    // becomes 400.
    EXPECT_EQ(*surface->state().selection, QRectF(100, 100, 400, 400));
}

TEST_F(CaptureBarTest, tool_tips_name_the_chips) {
    auto surface = makeSurface();
    surface->state().translationLanguage = QStringLiteral("en");
    const CaptureBar::Bar bar = CaptureBar::layout(*surface);
    // A point without a chip gives no name; "none" makes that case comparable as text.
    const auto tip = [&](QPointF p) { return BarClicks::chipName(*surface, p).value_or("none"); };
    const auto tr = [](const char* text) { return Localization::string(QString::fromUtf8(text)); };
    EXPECT_EQ(tip(bar.languageMenu.center()), tr("Language · which one it translates into"));
    // The menu part takes the right 16 of the language chip and has a shorter tip, so the chip
    // itself is probed near its left corner. The tip there also names the chosen language, set to
    // English above.
    EXPECT_EQ(tip(bar.language.topLeft() + QPointF(4, 4)),
              tr("Language · which one it translates into") + " · English");
    EXPECT_EQ(tip(bar.presentationMenu.center()),
              tr("Where the translation goes") + " · " + tr("Side by side"));
    EXPECT_EQ(tip(bar.confirm.center()),
              tr("Capture · Return, a double-click, or this button · esc leaves without one"));
    EXPECT_EQ(tip(bar.capsule.topLeft() + QPointF(20, 5)), "none");
    // With words on show, the same places answer differently: close gets another tip and done has
    // none.
    surface->preview().previewReading = QStringLiteral("words");
    EXPECT_EQ(tip(bar.close.center()), tr("Leave without taking it"));
    EXPECT_EQ(tip(bar.done.center()), "none");
}

} // namespace
} // namespace quillane
