/*
 * Runs PointerTick::opensFromNotch() through combinations of two stored "off" switches. A stored
 * notch switch decides alone, the menu bar switch counts when the notch one is absent, and with
 * neither stored the answer is yes.
 */
#include "app/PointerTick.h"
#include "platform/Defaults.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

TEST(PointerTickSettings, TheNotchSwitchWinsOverTheMenuBarSwitchOnceStored) {
    // std::nullopt stands for a key that is not stored, which differs from a stored false: the
    // fourth row opens because of that false.
    const struct {
        const char* name;
        std::optional<bool> notchOff;
        std::optional<bool> menuBarOff;
        bool opens;
    } cases[] = {
        {"out of the box", std::nullopt, std::nullopt, true},
        {"menu bar switched off", std::nullopt, true, false},
        {"menu bar switched on", std::nullopt, false, true},
        {"notch switched on over a menu bar switched off", false, true, true},
        {"notch switched off", true, std::nullopt, false},
        {"notch switched off over a menu bar switched on", true, false, false},
    };
    Defaults& defaults = Defaults::shared();
    for (const auto& c : cases) {
        // The store is shared, so values from the row before would otherwise leak into this one.
        defaults.remove(PointerTick::notchRevealOffKey);
        defaults.remove(PointerTick::menuBarRevealOffKey);
        if (c.notchOff)
            defaults.set(PointerTick::notchRevealOffKey, *c.notchOff);
        if (c.menuBarOff)
            defaults.set(PointerTick::menuBarRevealOffKey, *c.menuBarOff);
        EXPECT_EQ(PointerTick::opensFromNotch(), c.opens) << c.name;
    }
    // Leaves neither key behind for later tests that use the same store.
    defaults.remove(PointerTick::notchRevealOffKey);
    defaults.remove(PointerTick::menuBarRevealOffKey);
}

} // namespace
} // namespace quillane
