#include "core/DropDeck.h"
#include "app/LinePanel.h"
#include "app/PointerTick.h"
#include "app/ShowHideStateMachine.h"
#include "app/SteadyClock.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "support/PointerMotion.h"
#include "support/X11Peer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace quillane {
namespace {

using test::waitUntil;

void xdotool(const QStringList& arguments) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << "xdotool failed";
}

void movePointer(int x, int y) { ASSERT_TRUE(test::movePointer(x, y)); }

// The real tick on its timer, over a real line panel, with the pointer moved by xdotool.
// Bringing the line down is wired the way the application wires it, opening the line.
class PointerTickDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::requireDisplay();
        movePointer(700, 700);
        screen = QGuiApplication::primaryScreen();
        panel.place(screen);
        tick.switchDeck = [this](Line::Deck deck) { switchedTo.append(deck); };
        tick.bringDown = [this] {
            broughtDownAfterMs = sinceMove.elapsed();
            chosenDeck = switchedTo.isEmpty() ? line.deck() : switchedTo.last();
            showHide.openPinned();
        };
        tick.start();
    }

    void TearDown() override {
        xdotool({QStringLiteral("keyup"), QStringLiteral("shift")});
        Defaults::shared().remove(DropDeck::flipKey);
        Defaults::shared().remove(ShowHideStateMachine::showOverFullScreenKey);
    }

    static ShowHideStateMachine::Hooks hooks() {
        ShowHideStateMachine::Hooks hooks;
        hooks.screenUnderPointer = &LinePanel::screenUnderPointer;
        return hooks;
    }

    void restAtTheTop() {
        movePointer(700, 3);
        sinceMove.start();
    }

    bool broughtDown(int withinMs) {
        return waitUntil([this] { return broughtDownAfterMs.has_value(); }, withinMs);
    }

    // The line down with `card` on it, the pointer resting beside the card and the looks settled.
    void restBesideACard(const QRectF& card) {
        restAtTheTop();
        ASSERT_TRUE(broughtDown(3000));
        line.setHitRects({{QUuid::createUuid(), card}});
        const QPoint origin = panel.frame().topLeft();
        movePointer(origin.x() + 500, origin.y() + 100);
        ASSERT_TRUE(
            waitUntil([&] { return panel.ignoresMouseEvents() && !tick.isTicking(); }, 2000));
    }

    test::X11Lock lock;
    // Before the line restores them: no cards or deck left by an earlier test of this process.
    bool freshFiles = [] {
        QFile::remove(AppPaths::dataPath(QStringLiteral("History.json")));
        QFile::remove(AppPaths::dataPath(QStringLiteral("Notes.json")));
        Defaults::shared().remove(QStringLiteral("lineDeck"));
        return true;
    }();
    Line line;
    LinePanel panel{new QWidget()};
    SteadyClock clock;
    ShowHideStateMachine showHide{line, panel, clock, hooks()};
    PointerTick tick{showHide, line, panel, clock};
    QScreen* screen = nullptr;
    QElapsedTimer sinceMove;
    QList<Line::Deck> switchedTo;
    std::optional<qint64> broughtDownAfterMs;
    std::optional<Line::Deck> chosenDeck;
};

TEST_F(PointerTickDriverTest, ARestAtTheTopBringsTheLineDownOnTheDefaultDeck) {
    restAtTheTop();
    ASSERT_TRUE(broughtDown(3000));
    EXPECT_GE(*broughtDownAfterMs, 250 - PointerTick::intervalMs) << "the standard rest is 0.25 s";
    EXPECT_EQ(chosenDeck, Line::Deck::clipboard);
    EXPECT_TRUE(switchedTo.isEmpty());
    EXPECT_TRUE(showHide.isRevealed());
    EXPECT_EQ(panel.placedScreen(), screen);
}

// The 30 Hz looks stop as soon as the pointer stands still; the rest is still counted, by
// one timer, and brings the line down after the rest delay.
TEST_F(PointerTickDriverTest, AStillRestInTheBandIsCountedWithoutTicking) {
    int looks = 0;
    tick.onEveryTick = [&](const QPoint&) { ++looks; };
    ASSERT_TRUE(waitUntil([&] { return !tick.isTicking(); }, 1000)) << "idle with nothing moving";
    looks = 0;
    QTest::qWait(500);
    EXPECT_EQ(looks, 0) << "nothing moved, nothing was looked at";

    restAtTheTop();
    ASSERT_TRUE(waitUntil([&] { return !tick.isTicking(); }, 200))
        << "the pointer stands still in the band";
    const int looksWhenStill = looks;
    ASSERT_TRUE(broughtDown(3000));
    EXPECT_GE(*broughtDownAfterMs, 250 - PointerTick::intervalMs);
    EXPECT_LE(looks - looksWhenStill, 3) << "one timer for the rest, no 30 Hz ticking";
    EXPECT_TRUE(showHide.isRevealed());
}

TEST_F(PointerTickDriverTest, TheFlipKeyHeldDuringTheRestBringsTheOtherDeck) {
    DropDeck::setFlip(DropDeck::Flip::shift);
    xdotool({QStringLiteral("keydown"), QStringLiteral("shift")});
    restAtTheTop();
    ASSERT_TRUE(broughtDown(3000));
    EXPECT_EQ(switchedTo, QList<Line::Deck>{Line::Deck::notes});
    EXPECT_EQ(chosenDeck, Line::Deck::notes);
}

TEST_F(PointerTickDriverTest, TheLineGoesUpHalfASecondAfterThePointerWentAway) {
    restAtTheTop();
    ASSERT_TRUE(broughtDown(3000));
    ASSERT_TRUE(waitUntil([&] { return !showHide.pinned(); }, 1000))
        << "the pointer is on the line, which lets go of the pin";
    movePointer(700, 800);
    QElapsedTimer away;
    away.start();
    ASSERT_TRUE(waitUntil([&] { return !showHide.isRevealed(); }, 3000));
    EXPECT_GE(away.elapsed(), 500 - PointerTick::intervalMs);
    EXPECT_LT(away.elapsed(), 1500);
}

TEST_F(PointerTickDriverTest, WhileDownThePanelTakesClicksOnlyOverItsCards) {
    restAtTheTop();
    ASSERT_TRUE(broughtDown(3000));
    QSignalSpy regions(&tick, &PointerTick::inputRegionChanged);
    line.setHitRects({{QUuid::createUuid(), QRectF(100, 20, 160, 180)}});
    const QPoint origin = panel.frame().topLeft();

    movePointer(origin.x() + 150, origin.y() + 100);
    EXPECT_TRUE(waitUntil([&] { return !panel.ignoresMouseEvents(); }, 1000));
    ASSERT_FALSE(regions.isEmpty());
    const QRegion region = regions.last().first().value<QRegion>();
    EXPECT_EQ(region, QRegion(QRect(96, 16, 168, 188)));
    EXPECT_EQ(line.panelFrame(), QRectF(panel.frame()));

    movePointer(origin.x() + 500, origin.y() + 100);
    EXPECT_TRUE(waitUntil([&] { return panel.ignoresMouseEvents(); }, 1000));
}

// While the pointer stands still its place is known without asking the X server, also while
// the line's own frames change on every frame; a move in the middle of that is still seen.
TEST_F(PointerTickDriverTest, AMoveWhileTheCardsMoveIsSeen) {
    const QRectF card(100, 20, 160, 180);
    ASSERT_NO_FATAL_FAILURE(restBesideACard(card));
    const QPoint origin = panel.frame().topLeft();

    // The card sways by a pixel at 60 Hz, as on a frame of a swing.
    QTimer frames;
    int frame = 0;
    QObject::connect(&frames, &QTimer::timeout, [&] {
        line.setHitRects({{QUuid::createUuid(), card.translated(++frame % 2, 0)}});
    });
    frames.start(16);
    QTest::qWait(200);
    EXPECT_TRUE(panel.ignoresMouseEvents());
    movePointer(origin.x() + 150, origin.y() + 100);
    EXPECT_TRUE(waitUntil([&] { return !panel.ignoresMouseEvents(); }, 1000)) << "the move onto the card went unseen";
    movePointer(origin.x() + 500, origin.y() + 100);
    EXPECT_TRUE(waitUntil([&] { return panel.ignoresMouseEvents(); }, 1000)) << "the move off the card went unseen";
}

// Under a still pointer the looks ride on the frames of a motion, at most at 30 Hz, without a
// timer of their own; the clickable area still follows the cards to where they stop.
TEST_F(PointerTickDriverTest, WhileTheCardsMoveUnderAStillPointerTheLooksRideOnTheFrames) {
    const QRectF card(100, 20, 160, 180);
    ASSERT_NO_FATAL_FAILURE(restBesideACard(card));

    int looks = 0;
    tick.onEveryTick = [&](const QPoint&) { ++looks; };
    QSignalSpy regions(&tick, &PointerTick::inputRegionChanged);
    QTimer frames;
    int frame = 0;
    bool tickedDuringFrames = false;
    const QUuid id = QUuid::createUuid();
    QObject::connect(&frames, &QTimer::timeout, [&] {
        tickedDuringFrames = tickedDuringFrames || tick.isTicking();
        line.setHitRects({{id, card.translated(++frame, 0)}});
    });
    frames.start(16);
    QTest::qWait(500);
    frames.stop();
    const int framesDrawn = frame;
    const int looksDuringFrames = looks;
    EXPECT_FALSE(tickedDuringFrames) << "the 30 Hz timer ran beside the frames";
    EXPECT_GE(looksDuringFrames, framesDrawn / 4);
    EXPECT_LE(looksDuringFrames, framesDrawn / 2 + 2) << "looked more often than 30 Hz";

    const QRegion lastPlace(QRect(96 + framesDrawn, 16, 168, 188));
    EXPECT_TRUE(waitUntil(
        [&] { return !regions.isEmpty() && regions.last().first().value<QRegion>() == lastPlace; },
        1000))
        << "the clickable area stopped short of the card's last place";
    QTest::qWait(200);
    EXPECT_FALSE(tick.isTicking()) << "the looks did not settle once the frames stopped";
}

// While the 30 Hz timer runs beside a motion (things keep changing), its looks move onto the
// frames, every other one at 60 Hz, rather than waking the program between them.
TEST_F(PointerTickDriverTest, WhileTheTimerRunsBesideTheFramesItsLooksMoveOntoThem) {
    const QRectF card(100, 20, 160, 180);
    ASSERT_NO_FATAL_FAILURE(restBesideACard(card));

    QElapsedTimer sinceStart;
    sinceStart.start();
    qint64 lastFrameMs = -1000;
    QList<qint64> looksAfterFrameMs;
    tick.onEveryTick = [&](const QPoint&) {
        looksAfterFrameMs.append(sinceStart.elapsed() - lastFrameMs);
    };
    QTimer frames;
    frames.setTimerType(Qt::PreciseTimer);
    int frame = 0;
    const QUuid id = QUuid::createUuid();
    QObject::connect(&frames, &QTimer::timeout, [&] {
        lastFrameMs = sinceStart.elapsed();
        line.setHitRects({{id, card.translated(++frame, 0)}});
    });
    // The card moved since the last look: the look on waking does not settle.
    line.setHitRects({{id, card.translated(-1, 0)}});
    tick.wake();
    ASSERT_TRUE(tick.isTicking());
    // Out of step with the timer's own looks.
    QTest::qWait(8);
    frames.start(16);
    QTest::qWait(700);
    frames.stop();
    const qint64 ranMs = sinceStart.elapsed();

    // The first look is the wake's own, before any frame.
    ASSERT_GE(looksAfterFrameMs.size(), 10);
    const qsizetype onFrames =
        std::count_if(looksAfterFrameMs.cbegin() + 1, looksAfterFrameMs.cend(),
                      [](qint64 afterFrame) { return afterFrame <= 4; });
    EXPECT_GE(onFrames, (looksAfterFrameMs.size() - 1) * 4 / 5)
        << "looks between frames: " << looksAfterFrameMs.size() - 1 - onFrames;
    // Every other frame at 60 Hz. Counted against the time it ran, since a loaded machine
    // delays frames and the timer then looks between them: never two looks closer than a
    // frame look allows.
    EXPECT_LE(looksAfterFrameMs.size(), ranMs / PointerTick::frameLookMs + 2) << "looked on every frame";
    EXPECT_GE(looksAfterFrameMs.size(), frame / 3) << "the frames held the looks back";
}

TEST_F(PointerTickDriverTest, AFullScreenWindowInFrontHoldsTheLineBackUnlessShownOverIt) {
    QWidget fullScreen;
    fullScreen.showFullScreen();
    fullScreen.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return fullScreen.isActiveWindow(); }));
    restAtTheTop();
    EXPECT_FALSE(broughtDown(1500));

    Defaults::shared().set(ShowHideStateMachine::showOverFullScreenKey, true);
    EXPECT_TRUE(broughtDown(3000));
}

} // namespace
} // namespace quillane
