/*
 * Turns capture preview environment variables into an overlay surface and checks the state that
 * comes out. A case's variables go into the process environment, are read into renderer options,
 * and the options prepare a surface over the preview picture, which the case's own check then
 * inspects. The environment belongs to the whole process, so the fixture clears the preview
 * variables before and after a case. Expected rectangles are absolute, which ties the table to a
 * 1920×1080 screen.
 */
#include "app/CapturePreviewVariables.h"
#include "capture/CaptureSurface.h"
#include "capture/LongStitcher.h"
#include "core/Localization.h"
#include "probes/CapturePreviewRenderer.h"
#include "support/X11Peer.h"

#include <QGuiApplication>
#include <QScreen>
#include <functional>
#include <gtest/gtest.h>

// The capture preview's variables as the renderer turns them into the overlay's state, on the
// test session's 1920×1080 screen, over the preview's synthetic picture.

using namespace quillane;
using quillane::test::requireDisplay;

namespace {

using State = CaptureState;

// A row pairs NAME=value settings with the check to run on the prepared surface. The name becomes
// part of the test's name, so it must be unique and hold only letters, digits and underscores.
struct StateCase {
    const char* name;
    QStringList variables;
    std::function<void(const CaptureSurface&)> check;
};

// A missing rectangle ends this helper alone: ASSERT returns from the function it stands in, so
// the calling check goes on with its next line. The tolerance absorbs rounding in products such as
// 0.55 × 1920.
void expectRect(const std::optional<QRectF>& got, const QRectF& wanted) {
    ASSERT_TRUE(got.has_value()) << "no rectangle";
    EXPECT_NEAR(got->x(), wanted.x(), 1e-6);
    EXPECT_NEAR(got->y(), wanted.y(), 1e-6);
    EXPECT_NEAR(got->width(), wanted.width(), 1e-6);
    EXPECT_NEAR(got->height(), wanted.height(), 1e-6);
}

// The drawn selection of the session's screen: its lower left corner 0.275 of the width left
// of the middle and 0.175 of the height below it, 0.55 × 0.35 of the screen when free.
const QRectF freeSelection(432, 351, 1056, 378);

// Pixels of `a` and `b` that differ inside a box given as fractions of the picture, y up.
int changedPixels(const QImage& a, const QImage& b, const QRectF& box) {
    // Boxes measure y from the bottom while image rows count from the top, so the first row comes
    // from 1 − y − height. A box at y 0.25 with height 0.25 in a picture 756 high starts at row
    // 378 and takes 189 rows. Fractions of a pixel are cut off.
    const QRect area(int(box.x() * a.width()), int((1 - box.y() - box.height()) * a.height()),
                     int(box.width() * a.width()), int(box.height() * a.height()));
    int changed = 0;
    // QRect's bottom and right are the last row and column inside it, hence the inclusive bounds.
    // Both pictures are read at the same coordinates, so they need equal sizes.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return changed;
}

// Most rectangles here follow from the free selection. At 16:9 the width 1056 stays and the height
// becomes 1056 × 9 / 16 = 594, with the upper left corner unmoved. A strip keeps the left edge 432
// and is centred on the screen's middle, 540: a height of 30 starts at 525, 44 at 518 and 12 at
// 534.
const StateCase cases[] = {
    {"sixteen_nine_keeps_the_corner_and_the_width",
     {"QUILLANE_CAPTURE_SELECT=1", "QUILLANE_CAPTURE_RATIO=16:9"},
     [](const CaptureSurface& s) { expectRect(s.preview().previewSelection, {432, 351, 1056, 594}); }},
    {"a_title_of_no_ratio_is_the_free_ratio",
     {"QUILLANE_CAPTURE_SELECT=1", "QUILLANE_CAPTURE_RATIO=Square"},
     [](const CaptureSurface& s) {
         expectRect(s.preview().previewSelection, freeSelection);
         EXPECT_EQ(s.state().aspect, CropAspect::free);
     }},
    {"read_words_come_with_a_selection_and_a_translation_makes_it_translate",
     {"QUILLANE_CAPTURE_READ=Some words", "QUILLANE_CAPTURE_TRANSLATED=Quelques mots"},
     [](const CaptureSurface& s) {
         expectRect(s.preview().previewSelection, freeSelection);
         EXPECT_EQ(s.preview().previewReading, "Some words");
         EXPECT_EQ(s.preview().previewTranslation, "Quelques mots");
         EXPECT_EQ(s.state().readingPurpose, State::ReadingPurpose::translate);
     }},
    {"a_hovered_window_shows_only_without_a_selection",
     {"QUILLANE_CAPTURE_HOVER="},
     [](const CaptureSurface& s) {
         // 0.62 × 1920 = 1190.4 and 0.52 × 1080 = 561.6, rounded.
         expectRect(s.preview().previewHighlight, {120, 200, 1190, 562});
         EXPECT_FALSE(s.preview().previewSelection);
     }},
    {"a_selection_hides_the_hovered_window",
     {"QUILLANE_CAPTURE_HOVER=1", "QUILLANE_CAPTURE_SELECT=1"},
     [](const CaptureSurface& s) {
         EXPECT_FALSE(s.preview().previewHighlight);
         expectRect(s.preview().previewSelection, freeSelection);
     }},
    {"Language_with_a_capital_opens_the_ratio_menu",
     {"QUILLANE_CAPTURE_PANEL=Language"},
     [](const CaptureSurface& s) { EXPECT_EQ(s.state().panel, State::Panel::ratio); }},
    {"language_opens_the_language_menu",
     {"QUILLANE_CAPTURE_PANEL=language"},
     [](const CaptureSurface& s) { EXPECT_EQ(s.state().panel, State::Panel::language); }},
    {"a_colour_point_skips_what_is_no_number",
     {"QUILLANE_CAPTURE_COLOUR=10,x,20"},
     [](const CaptureSurface& s) {
         // The part x is dropped before the numbers are counted, so 10 and 20 remain as a full
         // pair.
         EXPECT_TRUE(s.state().colourAiming);
         EXPECT_EQ(s.state().colourHover, QPointF(10, 20));
     }},
    {"one_number_is_no_colour_point",
     {"QUILLANE_CAPTURE_COLOUR=10"},
     [](const CaptureSurface& s) {
         EXPECT_FALSE(s.state().colourAiming);
         EXPECT_FALSE(s.state().colourHover);
     }},
    {"three_numbers_are_no_colour_point",
     {"QUILLANE_CAPTURE_COLOUR=1,2,3"},
     [](const CaptureSurface& s) { EXPECT_FALSE(s.state().colourAiming); }},
    {"a_taken_colour_is_the_backdrop_pixel_there",
     {"QUILLANE_CAPTURE_COLOUR=900,500", "QUILLANE_CAPTURE_COLOUR_TAKEN="},
     [](const CaptureSurface& s) {
         ASSERT_TRUE(s.state().colourResult);
         EXPECT_EQ(s.state().colourResult->point, QPointF(900, 500));
         // Comparing names compares eight bits a channel, which leaves out finer rounding of the
         // float components.
         EXPECT_EQ(s.state().colourResult->colour.name(), QColor::fromRgbF(0.85f, 0.32f, 0.26f).name());
         EXPECT_FALSE(s.state().colourAiming);
     }},
    {"note_1_is_the_localized_too_fast_note",
     {"QUILLANE_CAPTURE_NOTE=1", "QUILLANE_CAPTURE_LONG=900"},
     [](const CaptureSurface& s) {
         EXPECT_EQ(s.preview().previewNote, Localization::string(QString::fromUtf8(LongStitcher::tooFast)));
         EXPECT_EQ(s.preview().previewLong, 900);
     }},
    {"note_2_is_the_text_2_and_frames_are_whole",
     {"QUILLANE_CAPTURE_NOTE=2", "QUILLANE_CAPTURE_LONG=2.5"},
     [](const CaptureSurface& s) {
         EXPECT_EQ(s.preview().previewNote, "2");
         // A frame count of 2.5 gives no value at all; it is not cut down to 2.
         EXPECT_FALSE(s.preview().previewLong);
     }},
    {"short_1_is_a_30_point_strip_across_the_middle",
     {"QUILLANE_CAPTURE_SELECT=1", "QUILLANE_CAPTURE_SHORT=1"},
     [](const CaptureSurface& s) { expectRect(s.preview().previewSelection, {432, 525, 320, 30}); }},
    {"short_44_is_a_44_point_strip",
     {"QUILLANE_CAPTURE_SELECT=1", "QUILLANE_CAPTURE_SHORT=44"},
     [](const CaptureSurface& s) { expectRect(s.preview().previewSelection, {432, 518, 320, 44}); }},
    {"the_strip_height_and_width_come_first",
     {"QUILLANE_CAPTURE_SELECT=1", "QUILLANE_CAPTURE_SHORT=1", "QUILLANE_CAPTURE_SHORT_H=12",
      "QUILLANE_CAPTURE_SHORT_W=100"},
     [](const CaptureSurface& s) { expectRect(s.preview().previewSelection, {432, 534, 100, 12}); }},
    {"a_strip_without_a_selection_changes_nothing",
     {"QUILLANE_CAPTURE_SHORT=1", "QUILLANE_CAPTURE_SHORT_H=12"},
     [](const CaptureSurface& s) {
         EXPECT_FALSE(s.preview().previewSelection);
         EXPECT_FALSE(s.preview().previewHighlight);
     }},
    {"a_reveal_of_minus_one_runs_the_reveal_clock",
     {"QUILLANE_CAPTURE_READ=Words", "QUILLANE_CAPTURE_REVEAL=-1"},
     [](const CaptureSurface& s) { EXPECT_TRUE(s.isInWindow()); }},
    {"a_reveal_that_is_no_number_is_ignored",
     {"QUILLANE_CAPTURE_READ=Words", "QUILLANE_CAPTURE_REVEAL=soon"},
     [](const CaptureSurface& s) { EXPECT_FALSE(s.isInWindow()); }},
    {"an_unknown_arm_arms_nothing",
     {"QUILLANE_CAPTURE_ARM=sideways"},
     [](const CaptureSurface& s) {
         EXPECT_EQ(s.pickedChipsForTesting(), QStringList());
         EXPECT_FALSE(s.state().colourAiming);
     }},
    {"the_in_place_sample_translates_all_three_boxes",
     {"QUILLANE_CAPTURE_SELECT=1", "QUILLANE_CAPTURE_INPLACE=1"},
     [](const CaptureSurface& s) {
         const State& state = s.state();
         // The assertions here stop the check on failure, since the loop below dereferences both
         // images and would pass unnoticed over an empty list of boxes.
         ASSERT_TRUE(state.inPlaceImage);
         ASSERT_TRUE(state.inPlaceBase);
         ASSERT_EQ(state.inPlaceBoxes.size(), 3);
         EXPECT_EQ(s.words(), QStringLiteral("第一块已经译好\n第二块正在进来\n第三块还在原文里"));
         // The base is the selection's cut at the picture's two pixels a point.
         EXPECT_EQ(state.inPlaceBase->size(), QSize(2112, 756));
         // Each box is counted by itself, because one total for the whole picture would let a box
         // left unpainted hide behind the others.
         for (const QRectF& box : state.inPlaceBoxes)
             EXPECT_GT(changedPixels(*state.inPlaceImage, *state.inPlaceBase, box), 500)
                 << "nothing painted in box " << box.y();
         // Drawn at once: the preview's picture shows every box, no reveal under way.
         EXPECT_FALSE(s.isRevealing());
         EXPECT_EQ(s.rowAlpha(2), 1.0);
     }},
    {"the_in_place_sample_needs_a_selection",
     {"QUILLANE_CAPTURE_INPLACE=1"},
     [](const CaptureSurface& s) { EXPECT_FALSE(s.state().inPlaceImage); }},
};

// Every variable a case sets has to be listed here, or its value would stay in the environment for
// the tests that run after it. Names that no case sets are cleared too, since the surrounding
// session may carry them.
const char* const previewVariables[] = {
    "QUILLANE_CAPTURE_PREVIEW",  "QUILLANE_CAPTURE_RATIO",      "QUILLANE_CAPTURE_COLOUR",
    "QUILLANE_CAPTURE_HOVER",    "QUILLANE_CAPTURE_SELECT",     "QUILLANE_CAPTURE_READ",
    "QUILLANE_CAPTURE_PANEL",    "QUILLANE_CAPTURE_LONG",       "QUILLANE_CAPTURE_NOTE",
    "QUILLANE_CAPTURE_TRANSLATED", "QUILLANE_CAPTURE_ARM",      "QUILLANE_APPEARANCE",
    "QUILLANE_CAPTURE_COLOUR_TAKEN", "QUILLANE_CAPTURE_SYNTHETIC", "QUILLANE_CAPTURE_PALE",
    "QUILLANE_CAPTURE_REVEAL",   "QUILLANE_CAPTURE_INPLACE",    "QUILLANE_CAPTURE_SHORT",
    "QUILLANE_CAPTURE_SHORT_H",  "QUILLANE_CAPTURE_SHORT_W",
};

class CapturePreviewState : public ::testing::TestWithParam<StateCase> {
protected:
    void SetUp() override {
        requireDisplay();
        for (const char* name : previewVariables)
            qunsetenv(name);
    }
    void TearDown() override {
        // GoogleTest runs this after a failed ASSERT in the test body too, so a broken case does
        // not hand its variables on.
        for (const char* name : previewVariables)
            qunsetenv(name);
    }
};

} // namespace

TEST_P(CapturePreviewState, SetsTheOverlayAsTheVariablesSay) {
    const StateCase& c = GetParam();
    QScreen* screen = QGuiApplication::primaryScreen();
    // On another screen size the table's rectangles would fail case after case with misleading
    // numbers, so the test stops here.
    ASSERT_EQ(screen->geometry().size(), QSize(1920, 1080)) << "the test session's screen is 1920×1080";
    // The first equals sign divides name and value; further ones stay in the value, so A=b=c sets
    // A to b=c.
    for (const QString& pair : c.variables)
        qputenv(pair.section('=', 0, 0).toLatin1(), pair.section('=', 1).toUtf8());
    const CapturePreviewRenderer::Options options = CapturePreviewVariables::read();
    const std::optional<QImage> backdrop = CapturePreviewRenderer::previewPicture(screen);
    ASSERT_TRUE(backdrop);
    const auto surface = CapturePreviewRenderer::prepare(options, *backdrop, screen);
    c.check(*surface);
}

// The case's name replaces GoogleTest's running index, so a single case can be picked by name with
// a filter.
INSTANTIATE_TEST_SUITE_P(Preview, CapturePreviewState, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });
