/*
 * Drives the decisions behind the pointer tick with made-up times, screens and line states, so no
 * display, timer or waiting is involved. Each tick takes a pointer position and a time in
 * milliseconds and returns a decision: bring the line down, send it up, release the pin, or write
 * log lines. The logic remembers the running rest and away counts between ticks, while the tests
 * own the line state and must change it themselves after a decision. Times therefore have to rise
 * within a test, and a case must end the counts of the one before it.
 */
#include "app/PointerTickLogic.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

using Logic = PointerTickLogic;
using Deck = Line::Deck;

// Two screens side by side: the first with nothing taking its top (a 24 high band), the
// second with a 30 high top panel.
const QList<Logic::Screen> twoScreens{
    {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), QStringLiteral("Main")},
    {QRect(1920, 0, 1280, 800), QRect(1920, 30, 1280, 770), QStringLiteral("HDMI-1")},
};

const QPoint inBand(900, 5);
// Rows 0 to 23 make up the first screen's band, so y = 24 is the first row outside it.
const QPoint belowBand(900, 24);
const QPoint farBelow(900, 700);
const QPoint offScreens(-50, 5);

class PointerTickLogicTest : public ::testing::Test {
protected:
    // The probes read these members at the moment they are asked, so a test can change them
    // between ticks and keep the same logic object.
    Logic::RestSettings settings;
    bool fullScreen = false;
    bool overlayUp = false;
    Deck deck = Deck::clipboard;
    // These counters and the list of screens record each question the logic asks, which lets a
    // test prove that a tick asked nothing.
    int settingsAsked = 0;
    int fullScreenAsked = 0;
    QList<qsizetype> deckAskedOn;
    Logic logic{probes()};
    Logic::LineState line;

    Logic::Probes probes() {
        Logic::Probes probes;
        probes.settings = [this] {
            ++settingsAsked;
            return settings;
        };
        probes.fullScreenActive = [this](qsizetype) {
            ++fullScreenAsked;
            return fullScreen;
        };
        probes.ownOverlayShows = [this] { return overlayUp; };
        probes.deckAt = [this](const QPoint&, qsizetype screen) {
            deckAskedOn.append(screen);
            return deck;
        };
        return probes;
    }

    Logic::Decision at(const QPoint& pointer, qint64 now) {
        return logic.tick(pointer, now, twoScreens, line);
    }

    // Ticks every 33 ms from `from` to `to` at one point; the first time the line came down.
    std::optional<qint64> restFor(const QPoint& pointer, qint64 from, qint64 to) {
        // Returns at the first trigger, with the time since `from`. In steps of 33 a delay of 250
        // is noticed at 264, the first step at or past it.
        for (qint64 now = from; now <= to; now += 33)
            if (at(pointer, now).comeDown)
                return now - from;
        return std::nullopt;
    }

    // Changes only the state handed to the next tick; the logic learns of it there.
    void lower() {
        line.revealed = true;
        line.panelFrame = QRect(0, 0, 1920, 210);
        line.panelScreenFrame = QRect(0, 0, 1920, 1080);
    }
};

struct RestCase {
    const char* name;
    int restMs;
    qint64 restedMs;
    bool comesDown;
};

TEST_F(PointerTickLogicTest, ARestMustLastTheChosenDelay) {
    const RestCase cases[] = {
        {"standard 0.2 s", 250, 200, false},  {"standard 0.25 s", 250, 250, true},
        {"sensitive 0.15 s", 150, 150, true}, {"sensitive 0.1 s", 150, 100, false},
        {"relaxed 0.39 s", 400, 390, false},  {"relaxed 0.4 s", 400, 400, true},
    };
    // One logic object serves all the cases, so each starts 10 seconds later to keep time moving
    // forward.
    qint64 start = 0;
    for (const RestCase& rest : cases) {
        SCOPED_TRACE(rest.name);
        settings.restMs = rest.restMs;
        at(farBelow, start); // leaving the band ends any earlier rest
        EXPECT_FALSE(at(inBand, start + 10).comeDown) << "the first tick of a rest never triggers";
        EXPECT_EQ(at(inBand, start + 10 + rest.restedMs).comeDown.has_value(), rest.comesDown);
        start += 10'000;
    }
}

TEST_F(PointerTickLogicTest, LeavingTheBandForOneTickRestartsTheCount) {
    at(inBand, 0);
    // The 200 ms gathered here are lost at 233. The new rest starts at 266, so 500 is only 234 ms
    // into it and 516 is exactly 250.
    at(inBand, 200);
    at(belowBand, 233);
    EXPECT_FALSE(at(inBand, 266).comeDown);
    EXPECT_FALSE(at(inBand, 500).comeDown);
    const Logic::Decision decision = at(inBand, 516);
    ASSERT_TRUE(decision.comeDown);
    EXPECT_FALSE(logic.hotZoneSince()) << "a rest that triggered starts no new one";
}

TEST_F(PointerTickLogicTest, TheBandIsTheTopInsetOfTheAvailableAreaElse24) {
    // The first screen loses nothing at its top and falls back to 24 rows, so 23 is the last row
    // that counts. On the second the available area starts at 30, which makes 29 the last.
    EXPECT_TRUE(restFor(QPoint(10, 23), 0, 1000));
    EXPECT_FALSE(restFor(QPoint(10, 24), 2000, 3000));
    EXPECT_TRUE(restFor(QPoint(2000, 29), 4000, 5000));
    EXPECT_FALSE(restFor(QPoint(2000, 30), 6000, 7000));
}

TEST_F(PointerTickLogicTest, ComingDownNamesTheScreenAndTheDeckTheRestChose) {
    deck = Deck::notes;
    std::optional<Logic::Decision> decision;
    // Stopping at the first decision matters: the line state stays unrevealed here, so further
    // ticks could complete a second rest and ask for the deck again.
    for (qint64 now = 0; now <= 1000 && !decision; now += 33)
        if (Logic::Decision next = at(QPoint(2500, 3), now); next.comeDown)
            decision = next;
    ASSERT_TRUE(decision);
    EXPECT_EQ(decision->comeDown->screen, 1);
    EXPECT_EQ(decision->comeDown->deck, Deck::notes);
    EXPECT_EQ(deckAskedOn, QList<qsizetype>{1}) << "the deck is chosen once, when the rest triggers";
    EXPECT_EQ(decision->log.last(), QStringLiteral("Notch brought the line down on HDMI-1, deck notes"));
}

struct GateCase {
    const char* name;
    bool opensFromNotch;
    bool fullScreen;
    bool showOverFullScreen;
    bool overlayUp;
    bool comesDown;
};

// A full-screen window blocks the rest unless showing over it is switched on. The switch and our
// own overlay block it whatever that setting says.
TEST_F(PointerTickLogicTest, SwitchFullScreenWindowAndCaptureOverlayDecideWhetherARestCounts) {
    const GateCase cases[] = {
        {"plain", true, false, false, false, true},
        {"switched off", false, false, false, false, false},
        {"full screen in front", true, true, false, false, false},
        {"full screen, shown over it", true, true, true, false, true},
        {"switched off, shown over full screen", false, true, true, false, false},
        {"our capture overlay up", true, false, false, true, false},
        {"our capture overlay up, shown over full screen", true, false, true, true, false},
    };
    qint64 start = 0;
    for (const GateCase& gate : cases) {
        SCOPED_TRACE(gate.name);
        settings.opensFromNotch = gate.opensFromNotch;
        settings.showOverFullScreen = gate.showOverFullScreen;
        fullScreen = gate.fullScreen;
        overlayUp = gate.overlayUp;
        at(farBelow, start);
        EXPECT_EQ(restFor(inBand, start + 33, start + 3000).has_value(), gate.comesDown);
        start += 10'000;
    }
}

// Once the overlay has gone, a pointer still resting at the top brings the line down, with a
// real picture of what lies beneath rather than a still of the overlay.
TEST_F(PointerTickLogicTest, ARestUnderTheCaptureOverlayCountsOnceTheOverlayHasGone) {
    overlayUp = true;
    EXPECT_FALSE(restFor(inBand, 0, 2000));
    // Without a next look, a pointer that stands still would cause no further tick, and the end of
    // the overlay would go unnoticed.
    ASSERT_TRUE(logic.nextLookMs().has_value()) << "a resting pointer is looked at again";
    overlayUp = false;
    EXPECT_TRUE(restFor(inBand, 2033, 3000));
}

TEST_F(PointerTickLogicTest, AMenuBarClickKeepsTheRestQuietUntilThePointerLeavesTheBand) {
    // The suppression outlasts any length of rest and ends only when a tick finds the pointer
    // outside the band, be it below it or on no screen.
    logic.suppressMenuBar();
    EXPECT_FALSE(restFor(inBand, 0, 3000));
    at(offScreens, 3033); // no screen under the pointer clears it too
    EXPECT_FALSE(logic.menuBarSuppressed());

    logic.suppressMenuBar();
    EXPECT_FALSE(restFor(inBand, 4000, 5000));
    at(belowBand, 5033);
    EXPECT_TRUE(restFor(inBand, 5066, 6000));
}

TEST_F(PointerTickLogicTest, APointerOnNoScreenNeverTriggers) {
    EXPECT_FALSE(restFor(offScreens, 0, 2000));
    EXPECT_EQ(settingsAsked, 0);
}

// Covers both idle situations: the line up with the pointer far from the band, and the line down
// with the pointer on it.
TEST_F(PointerTickLogicTest, AnIdleTickAsksNothingOfTheSettingsOrTheWindowManager) {
    for (qint64 now = 0; now < 2000; now += 33)
        at(farBelow, now);
    lower();
    for (qint64 now = 2000; now < 4000; now += 33)
        at(QPoint(900, 100), now);
    EXPECT_EQ(settingsAsked, 0);
    EXPECT_EQ(fullScreenAsked, 0);
    EXPECT_TRUE(deckAskedOn.isEmpty());
}

TEST_F(PointerTickLogicTest, TheRestLineIsWrittenAtMostOnceASecond) {
    settings.opensFromNotch = false;
    fullScreen = true;
    QStringList lines;
    // Ticks fall on multiples of 33, so the lines come at 0, 1023 and 2046; the next would be due
    // after the loop has ended.
    for (qint64 now = 0; now <= 2500; now += 33)
        lines += at(inBand, now).log;
    const QString expected =
        QStringLiteral("Notch rest: opens=false suppressed=false blocked=true revealed=false");
    EXPECT_EQ(lines, QStringList({expected, expected, expected}));
    EXPECT_EQ(fullScreenAsked, 3) << "the full-screen question only goes with the log line here";
}

TEST_F(PointerTickLogicTest, TheRestLineTellsTheSuppressionAndThatShowingOverFullScreenUnblocks) {
    settings.showOverFullScreen = true;
    fullScreen = true;
    logic.suppressMenuBar();
    EXPECT_EQ(at(inBand, 0).log, QStringList(QStringLiteral(
                                     "Notch rest: opens=true suppressed=true blocked=false revealed=false")));
    // With showing over full screen switched on, the answer could not block anything, so the
    // question is not asked even for the log line.
    EXPECT_EQ(fullScreenAsked, 0);
}

struct AwayCase {
    const char* name;
    QPoint away;
    bool goesUp;
};

// The neighbourhood reaches from the top of the panel's screen to 50 below the panel: 210 + 50 =
// 260, so row 259 is still inside and row 260 is not. The away count starts at the first tick
// outside, start + 33, so start + 532 is 499 ms into it and start + 533 is exactly 500.
TEST_F(PointerTickLogicTest, TheLineGoesUpHalfASecondAfterThePointerLeftItsNeighbourhood) {
    const AwayCase cases[] = {
        {"in the menu bar above it", QPoint(900, 2), false},
        {"50 below the panel", QPoint(900, 259), false},
        {"51 below the panel", QPoint(900, 260), true},
        {"beside the panel's screen", QPoint(2500, 100), true},
        {"far below", farBelow, true},
    };
    lower();
    line.panelFrame = QRect(0, 0, 1920, 210);
    qint64 start = 0;
    for (const AwayCase& away : cases) {
        SCOPED_TRACE(away.name);
        at(QPoint(900, 100), start);
        EXPECT_FALSE(at(away.away, start + 33).goUp);
        EXPECT_FALSE(at(away.away, start + 532).goUp);
        EXPECT_EQ(at(away.away, start + 533).goUp, away.goesUp);
        start += 10'000;
    }
}

// While pinned, being far away starts no count, however long it lasts. Coming near only asks for
// the pin to be released; the test clears it as the caller would, and the usual 500 ms then run
// from 3033 to 3533.
TEST_F(PointerTickLogicTest, APinnedLineWaitsForThePointerToComeNearAndLeaveAgain) {
    lower();
    line.pinned = true;
    for (qint64 now = 0; now < 3000; now += 33) {
        const Logic::Decision decision = at(farBelow, now);
        ASSERT_FALSE(decision.goUp || decision.clearPinned);
    }
    EXPECT_TRUE(at(QPoint(900, 100), 3000).clearPinned);
    line.pinned = false;
    at(farBelow, 3033);
    EXPECT_TRUE(at(farBelow, 3533).goUp);
}

TEST_F(PointerTickLogicTest, HeldLinesStayDownAndStartTheirAwayCountWhenLetGo) {
    bool Logic::LineState::*holds[] = {&Logic::LineState::propped, &Logic::LineState::dragging,
                                       &Logic::LineState::pressed, &Logic::LineState::peeking};
    lower();
    qint64 start = 0;
    // Sets one flag at a time through a member pointer, which shows that each of the four holds
    // the line by itself. Time spent away during the hold is not credited: the count runs from
    // start + 3000 to start + 3500.
    for (auto hold : holds) {
        line.*hold = true;
        at(QPoint(900, 100), start);
        for (qint64 now = start + 33; now < start + 3000; now += 33)
            ASSERT_FALSE(at(farBelow, now).goUp);
        line.*hold = false;
        EXPECT_FALSE(at(farBelow, start + 3000).goUp) << "the count starts when the hold ends";
        EXPECT_TRUE(at(farBelow, start + 3500).goUp);
        start += 10'000;
    }
}

TEST_F(PointerTickLogicTest, ALoweredLineNeverTriggersAndComesDownAgainAfterAFreshRest) {
    lower();
    for (qint64 now = 0; now < 1000; now += 33)
        EXPECT_FALSE(at(inBand, now).comeDown);
    // The pointer has not moved, yet its rest starts only at this tick, at 1000, and is complete
    // at 1250.
    line.revealed = false;
    EXPECT_FALSE(at(inBand, 1000).comeDown) << "resting while down does not count";
    EXPECT_TRUE(at(inBand, 1250).comeDown);
}

TEST_F(PointerTickLogicTest, WithoutAScreenThePanelsOwnTopBoundsTheNeighbourhood) {
    // The panel ends at 40 + 210 = 250, so the neighbourhood ends at 300. Once the screen is
    // known, nearRect stretches up to the screen's top and keeps that lower edge, while lineBand
    // keeps its height of 260 and starts from the screen's top.
    line.panelFrame = QRect(0, 40, 1920, 210);
    EXPECT_EQ(Logic::nearRect(line), QRect(0, 40, 1920, 260));
    line.panelScreenFrame = QRect(0, 0, 1920, 1080);
    EXPECT_EQ(Logic::nearRect(line), QRect(0, 0, 1920, 300));
    EXPECT_EQ(Logic::lineBand(line.panelFrame, std::nullopt), QRect(0, 40, 1920, 260));
    EXPECT_EQ(Logic::lineBand(line.panelFrame, line.panelScreenFrame), QRect(0, 0, 1920, 260));
}

// The deck matters as well as the width: 1440 holds 7 clipboard cards but 6 notes. A panel only
// 100 wide still gives room for one, so the result does not drop to zero there.
TEST(PointerTickPagerRoom, CountsTheSlotsAfterTheSideRoom) {
    const struct {
        int width;
        Deck deck;
        int room;
    } cases[] = {
        {1440, Deck::clipboard, 7}, {1440, Deck::notes, 6}, {300, Deck::clipboard, 1},
        {300, Deck::notes, 1},      {100, Deck::clipboard, 1}, {576, Deck::clipboard, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Logic::pagerRoom(c.width, c.deck), c.room) << c.width;
}

} // namespace
} // namespace quillane
