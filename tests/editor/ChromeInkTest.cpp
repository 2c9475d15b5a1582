/*
 * Pins down the editor's appearance-dependent colours, the drawn text glyph and the stored switch
 * for shortcut hints. Colours and glyph are read directly from what the functions return, while
 * the hints test writes to the shared defaults and cleans up after itself.
 */
#include "editor/EditorInk.h"
#include "core/ShortcutHints.h"

#include "core/VuxTokens.h"
#include "platform/Defaults.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

TEST(EditorInk, islands_follow_the_appearance) {
    EXPECT_NEAR(EditorInk::floating(false).redF(), 0.99, 0.001);
    EXPECT_NEAR(EditorInk::floating(true).redF(), 0.14, 0.001);
    EXPECT_NEAR(EditorInk::floating(true).alphaF(), 0.97, 0.001);
    EXPECT_EQ(EditorInk::ring(true).red(), 255);
    EXPECT_EQ(EditorInk::ring(false).red(), 0);
    EXPECT_GT(EditorInk::tray(true).alphaF(), EditorInk::tray(false).alphaF());
    EXPECT_EQ(EditorInk::clay(), Vux::clayInk());
}

TEST(EditorInk, the_text_glyph_draws_inside_its_box) {
    const QImage glyph = EditorInk::textGlyph(12, 2);
    ASSERT_EQ(glyph.size(), QSize(48, 36));
    // Counting pixels more than half opaque shows that something was really drawn without fixing
    // the letter's exact shape.
    int inked = 0;
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            inked += qAlpha(glyph.pixel(x, y)) > 128;
    EXPECT_GT(inked, 40);
    // Centred: nothing touches the outermost columns.
    for (int y = 0; y < glyph.height(); ++y) {
        EXPECT_EQ(qAlpha(glyph.pixel(0, y)), 0);
        EXPECT_EQ(qAlpha(glyph.pixel(glyph.width() - 1, y)), 0);
    }
}

TEST(ShortcutHints, are_on_unless_a_stored_boolean_says_off) {
    struct Case {
        const char* name;
        QVariant stored;
        bool enabled;
    };
    // Only a real boolean can switch the hints off: the string "false" and the number 0 are
    // ignored, though both could be read as false.
    const Case cases[] = {
        {"absent", QVariant(), true},
        {"stored false", false, false},
        {"stored true", true, true},
        {"a string", QStringLiteral("false"), true},
        {"a number", 0, true},
    };
    for (const Case& c : cases) {
        if (c.stored.isValid())
            Defaults::shared().set(ShortcutHints::key, c.stored);
        else
            Defaults::shared().remove(ShortcutHints::key);
        EXPECT_EQ(ShortcutHints::isEnabled(), c.enabled) << c.name;
    }
    // The shared store outlives this test, so the last case's number must not stay behind.
    Defaults::shared().remove(ShortcutHints::key);
}

} // namespace
} // namespace quillane
