/*
 * Checks the panel's pure geometry with fixed rectangles, so no window or display is involved. One
 * half asks which screen frame holds a pointer, edge by edge; the other asks where the panel hangs
 * for each of its two depths.
 */
#include "app/LinePanel.h"

#include <gtest/gtest.h>

using namespace quillane;

struct HoldCase {
    const char* name;
    QPoint pointer;
    std::optional<qsizetype> screen;
};

class ScreenUnderPointer : public ::testing::TestWithParam<HoldCase> {};

// Two screens side by side, the second one taller and lower.
TEST_P(ScreenUnderPointer, TheFirstScreenWhoseFrameHoldsThePointer) {
    // The frames cover x 0 to 1919, y 0 to 1079 and x 1920 to 3199, y 100 to 1123. Thus (1920,
    // 500) is already on the second, while (500, 1080) is one row too low for the first.
    const QList<QRect> frames{QRect(0, 0, 1920, 1080), QRect(1920, 100, 1280, 1024)};
    EXPECT_EQ(LinePanel::indexHolding(GetParam().pointer, frames), GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ScreenUnderPointer,
    ::testing::Values(HoldCase{"first", {500, 500}, 0}, HoldCase{"second", {2500, 500}, 1},
                      HoldCase{"top edge of the second", {2500, 100}, 1},
                      HoldCase{"left edge of the second", {1920, 500}, 1},
                      HoldCase{"bottom edge of the first is out", {500, 1080}, std::nullopt},
                      HoldCase{"above the second", {2500, 99}, std::nullopt},
                      HoldCase{"outside every screen", {-5, -5}, std::nullopt}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores here: "top edge of the second"
        // becomes "top_edge_of_the_second".
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(LinePanelFrame, HangsFromTheTopOfTheAvailableAreaAcrossItsWidth) {
    const QRect available(1920, 124, 1280, 1000);
    // The top stays at 124, the available area's own, not at 0.
    EXPECT_EQ(LinePanel::frameFor(available, LinePanel::clipboardDepth), QRect(1920, 124, 1280, 210));
    EXPECT_EQ(LinePanel::frameFor(available, LinePanel::notesDepth), QRect(1920, 124, 1280, 344));
}
