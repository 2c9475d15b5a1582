/*
 * Exercises the editor's small controls: colour matching, the slider's commit callback, the
 * shortcut hints on tool chips and the zoom menu. The first two need no editor window; the others
 * use the window fixture and read the toolbar and canvas after a setting or menu action changes
 * them. Language and shortcut hints are shared settings, so the tests set the value they depend on
 * first.
 */
#include "EditorWindowFixture.h"

#include "editor/ColourDot.h"
#include "editor/EditorToolbar.h"
#include "core/ShortcutHints.h"
#include "editor/SystemColour.h"
#include "editor/ToolChip.h"
#include "editor/ValueSlider.h"
#include "platform/Defaults.h"
#include "core/Localization.h"

#include <QPushButton>
#include <QWindow>

namespace quillane::test {
namespace {

TEST(ColourDots, named_colours_match_in_either_appearance_and_alpha_is_not_compared) {
    const QColor red = SystemColour::colour(SystemColour::red);
    const QColor darkRed = SystemColour::colour(SystemColour::red, true);
    struct Case {
        const char* name;
        QColor a, b;
        bool match;
    };
    // The tolerance lies between two cases: a component off by 0.003 still matches, one off by
    // 0.005 does not.
    const Case cases[] = {
        {"the same red in components", red, QColor::fromRgbF(red.redF() + 0.003f, red.greenF(), red.blueF()), true},
        {"the dark value of the same name", red, darkRed, true},
        {"alpha only differs", QColor(10, 20, 30, 255), QColor(10, 20, 30, 40), true},
        {"another colour", red, SystemColour::colour(SystemColour::orange), false},
        {"just past the tolerance", QColor::fromRgbF(0.5f, 0.5f, 0.5f), QColor::fromRgbF(0.505f, 0.5f, 0.5f), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourDot::matches(c.a, c.b), c.match) << c.name;
}

TEST(ValueSliders, every_press_ends_in_exactly_one_commit_a_click_on_the_groove_too) {
    ValueSlider slider;
    slider.resize(84, 20);
    slider.show();
    int commits = 0;
    slider.onCommit = [&] { ++commits; };
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(70, 10));  // the groove, away from the knob
    EXPECT_EQ(commits, 1);
    EXPECT_FALSE(slider.isBeingDragged);
    // The count goes from 1 to 2 over press, move and release together, so a move must not commit
    // by itself.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(slider.isBeingDragged);
    QTest::mouseMove(&slider, QPoint(40, 10));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(commits, 2);
}

TEST_F(EditorWindowTest, switching_shortcut_hints_off_reaches_every_open_window) {
    // The chip is fetched once and read after each switch, so the change has to reach the existing
    // chip without the toolbar being rebuilt.
    const ToolChip* chip = controller->toolbar().toolButtons[EditorTool::pen];
    ShortcutHints::setEnabled(true);
    EXPECT_EQ(chip->hint, std::optional<QString>("P"));
    ShortcutHints::setEnabled(false);
    EXPECT_FALSE(chip->hint.has_value());
    ShortcutHints::setEnabled(true);
    EXPECT_EQ(chip->hint, std::optional<QString>("P"));
}

TEST_F(EditorWindowTest, the_zoom_menu_lists_its_items_and_sets_the_zoom) {
    Localization::setLanguage(Localization::Language::english);
    const auto items = controller->toolbar().zoomItems();
    QStringList titles;
    for (const auto& item : items)
        titles.append(item.first);
    // The screen-size entry depends on the display: a pixel ratio of 2 gives 50%, 1.5 gives 67%,
    // and a ratio below 1 counts as 1.
    const double ratio = std::max(1.0, controller->window()->windowHandle()->devicePixelRatio());
    EXPECT_EQ(titles, QStringList({"Zoom to Fit", "Zoom In", "Zoom Out", "",
                                   "Screen Actual Size \u00B7 " + QString::number(std::lround(100 / ratio)) + "%", "50%",
                                   QString::fromUtf8("100% \u00B7 Pixel for pixel"), "200%", "400%"}));
    // Items are addressed by position, and the untitled entry at 3 counts too, which makes 7 the
    // 200% item. Item 0 clears the zoom instead of storing the fitted value.
    items[7].second();
    EXPECT_DOUBLE_EQ(canvas->scale(), 2);
    EXPECT_EQ(controller->toolbar().zoomLabel->text(), "200%");
    items[0].second();
    EXPECT_EQ(canvas->zoom(), std::nullopt);
}

} // namespace
} // namespace quillane::test
