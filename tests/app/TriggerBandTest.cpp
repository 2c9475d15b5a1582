/*
 * Checks how the strip at the top of a screen is measured and which deck a pointer resting there
 * brings down. The band comes from plain rectangles, so no real screen is needed. The deck choices
 * are first read from and written to the shared Defaults, which the fixture clears after each
 * test. The picking tests then hand `DropDeck::pick` a Choice made on the spot, so stored settings
 * have no part in them.
 */
#include "core/DropDeck.h"
#include "app/TriggerBand.h"
#include "platform/Defaults.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

using Deck = Line::Deck;

// The height is the gap between the top of the screen and the top of its available area: on the
// second screen -172 - (-200) = 28. With no gap it is 24, and room taken at the bottom does not
// count. The band keeps the screen's own left edge and width.
TEST(TriggerBandTest, TheBandIsWhatTheTopPanelTakesElseTheUsualMenuBarHeight) {
    const struct {
        const char* desktop;
        QRect frame;
        QRect available;
        QRect band;
    } cases[] = {
        {"top panel of 30", {0, 0, 1920, 1080}, {0, 30, 1920, 1050}, {0, 0, 1920, 30}},
        {"nothing at the top", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 1920, 24}},
        {"bottom panel only", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {0, 0, 1920, 24}},
        {"second screen, top panel", {1920, -200, 1280, 800}, {1920, -172, 1280, 772},
         {1920, -200, 1280, 28}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TriggerBand::menuBar(c.frame, c.available), c.band) << c.desktop;
}

TEST(TriggerBandTest, ScreensHereHaveNoNotch) {
    EXPECT_FALSE(TriggerBand::hasNotch());
    EXPECT_FALSE(TriggerBand::notch(nullptr));
}

class DropDeckTest : public ::testing::Test {
protected:
    // These keys are shared with other tests, and the defaults expected below hold only while none
    // of them is stored.
    void TearDown() override {
        for (const QString& key : {DropDeck::styleKey, DropDeck::restKey, DropDeck::flipKey,
                                   DropDeck::leftKey, DropDeck::rightKey, DropDeck::defaultDeckKey})
            Defaults::shared().remove(key);
    }
};

TEST_F(DropDeckTest, StoredChoicesReadAsTheirCasesAndAnythingElseAsTheDefault) {
    Defaults& defaults = Defaults::shared();
    EXPECT_EQ(DropDeck::style(), DropDeck::Style::modifier);
    EXPECT_EQ(DropDeck::rest(), DropDeck::Rest::standard);
    EXPECT_EQ(DropDeck::flip(), DropDeck::Flip::option);
    EXPECT_EQ(DropDeck::left(), Deck::clipboard);
    EXPECT_EQ(DropDeck::right(), Deck::notes);
    EXPECT_EQ(DropDeck::defaultDeck(), Deck::clipboard);

    // The names must match exactly: "Relaxed" and "Clipboard" fail on their capital letter and
    // "alt" is not the name of a case, so those three read as the defaults. The other three are
    // valid and differ from their defaults, which shows that they were really read.
    defaults.set(DropDeck::restKey, QStringLiteral("Relaxed"));
    defaults.set(DropDeck::flipKey, QStringLiteral("alt"));
    defaults.set(DropDeck::styleKey, QStringLiteral("halves"));
    defaults.set(DropDeck::rightKey, QStringLiteral("Clipboard"));
    defaults.set(DropDeck::leftKey, QStringLiteral("notes"));
    defaults.set(DropDeck::defaultDeckKey, QStringLiteral("notes"));
    EXPECT_EQ(DropDeck::rest(), DropDeck::Rest::standard);
    EXPECT_EQ(DropDeck::flip(), DropDeck::Flip::option);
    EXPECT_EQ(DropDeck::style(), DropDeck::Style::halves);
    EXPECT_EQ(DropDeck::right(), Deck::notes);
    EXPECT_EQ(DropDeck::left(), Deck::notes);
    EXPECT_EQ(DropDeck::defaultDeck(), Deck::notes);
}

TEST_F(DropDeckTest, SettersStoreTheCaseNames) {
    DropDeck::setRest(DropDeck::Rest::relaxed);
    DropDeck::setFlip(DropDeck::Flip::shift);
    EXPECT_EQ(Defaults::shared().stringValue(DropDeck::restKey), QStringLiteral("relaxed"));
    EXPECT_EQ(Defaults::shared().stringValue(DropDeck::flipKey), QStringLiteral("shift"));
    // Reads the choice back from the store, so 400 shows that what the setter wrote is understood
    // again.
    EXPECT_EQ(DropDeck::restMs(DropDeck::rest()), 400);
    EXPECT_EQ(DropDeck::restMs(DropDeck::Rest::sensitive), 150);
    EXPECT_EQ(DropDeck::restMs(DropDeck::Rest::standard), 250);
}

// Each flip choice answers to one key: option to Alt, control to Ctrl, command to Meta and shift
// to Shift. Other keys held with it do not matter, so Alt and Shift together still flip notes to
// the clipboard, while Ctrl alone does nothing for option. With none, no key flips.
TEST(DropDeckPick, TheFlipKeyHeldAtTheRestBringsTheOtherDeck) {
    using Flip = DropDeck::Flip;
    const struct {
        Flip flip;
        Deck defaultDeck;
        Qt::KeyboardModifiers held;
        Deck expected;
    } cases[] = {
        {Flip::option, Deck::clipboard, Qt::AltModifier, Deck::notes},
        {Flip::option, Deck::clipboard, Qt::NoModifier, Deck::clipboard},
        {Flip::option, Deck::notes, Qt::AltModifier | Qt::ShiftModifier, Deck::clipboard},
        {Flip::option, Deck::clipboard, Qt::ControlModifier, Deck::clipboard},
        {Flip::control, Deck::clipboard, Qt::ControlModifier, Deck::notes},
        {Flip::command, Deck::clipboard, Qt::MetaModifier, Deck::notes},
        {Flip::shift, Deck::notes, Qt::ShiftModifier, Deck::clipboard},
        {Flip::none, Deck::clipboard, Qt::KeyboardModifiers(0x7e000000), Deck::clipboard},
    };
    for (const auto& c : cases) {
        DropDeck::Choice choice;
        choice.flip = c.flip;
        choice.defaultDeck = c.defaultDeck;
        // There is no notch here, so the point has no bearing on the expected deck.
        EXPECT_EQ(DropDeck::pick(QPoint(10, 5), std::nullopt, choice, c.held), c.expected)
            << DropDeck::rawValue(c.flip).toStdString() << " held " << int(c.held);
    }
}

TEST(DropDeckPick, HalvesSplitsAtTheNotchsMiddleAndBringsTheLeftHalfsDeckWithoutOne) {
    DropDeck::Choice choice;
    choice.style = DropDeck::Style::halves;
    choice.left = Deck::notes;
    choice.right = Deck::clipboard;
    // The same deck as the right half, so when the notes come without a notch they can only have
    // come from `left`.
    choice.defaultDeck = Deck::clipboard;
    const QRect notch(800, 0, 200, 24);
    // The notch runs from 800 for 200, which puts its middle at 900: 899 is the last point of the
    // left half and 900 the first of the right.
    EXPECT_EQ(DropDeck::pick(QPoint(899, 5), notch, choice, {}), Deck::notes);
    EXPECT_EQ(DropDeck::pick(QPoint(900, 5), notch, choice, {}), Deck::clipboard);
    // No notch: the left half's deck anywhere on the edge, whatever key is held.
    EXPECT_EQ(DropDeck::pick(QPoint(1900, 5), std::nullopt, choice, {}), Deck::notes);
    EXPECT_EQ(DropDeck::pick(QPoint(1900, 5), std::nullopt, choice, Qt::AltModifier), Deck::notes);
}

} // namespace
} // namespace quillane
