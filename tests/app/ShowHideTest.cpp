/*
 * Drives the show-and-hide state machine through short stories and checks where the line ends up.
 * Most cases are rows of a table: a Scenario lists Steps, small functions that act on a
 * ShowHideRig, plus the expected state and log lines, and one parameterized test plays each row on
 * a fresh rig. Time passes only in wait steps, so a row without one shows the state before any
 * delayed step has run. The separate tests after the table look at what LineState does not hold,
 * such as the peek's end, the panel's frame and the paging of notes.
 */
#include "app/ShowHideRig.h"

#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

using Step = std::function<void(ShowHideRig&)>;

// An empty `log` is a check too: the row then fails if the logic writes a put-away or ringing
// line.
struct Scenario {
    const char* name;
    std::vector<Step> steps;
    LineState expected;
    QStringList log;
};

// GoogleTest uses this to show the row's name in its messages.
std::ostream& operator<<(std::ostream& out, const Scenario& s) { return out << s.name; }

// Builds a step and moves no time itself; the clock advances when the row is played.
Step wait(qint64 ms) {
    return [ms](ShowHideRig& rig) { rig.clock.advance(ms); };
}
// The step keeps only the pointer, so the text has to outlive the table, as a string literal does.
// The card is hung silently, which is why rows usually follow it with comeDown.
Step card(const char* text = "a card") {
    return [text](ShowHideRig& rig) { rig.hangCard(QString::fromLatin1(text)); };
}
Step dropAll() {
    return [](ShowHideRig& rig) {
        for (const Tolped& item : rig.line->items())
            rig.line->drop(item.id, true);
        // The rig does not call followCards(), so the state machine has to be told by hand that
        // the cards have gone.
        rig.showHide->cardsChanged();
    };
}
// Writes to the process-wide settings. The rig's constructor removes the keys the table uses;
// another key set here would stay for later tests.
Step setting(const QString& key, bool value) {
    return [key, value](ShowHideRig&) { Defaults::shared().set(key, value); };
}
const Step comeDown = [](ShowHideRig& rig) { rig.showHide->comeDown(); };
const Step openPinned = [](ShowHideRig& rig) { rig.showHide->openPinned(); };
const Step putAway = [](ShowHideRig& rig) { rig.showHide->putAway(); };
const Step lockOn = [](ShowHideRig& rig) { rig.showHide->prop(true); };
const Step lockOff = [](ShowHideRig& rig) { rig.showHide->prop(false); };
const Step welcome = [](ShowHideRig& rig) { rig.showHide->welcome(); };
// Raises the line directly instead of through putAway, so no put-away line is expected in the log.
const Step raiseLine = [](ShowHideRig& rig) { rig.showHide->setRevealed(false); };
// Changes only the answer the hook gives; the state machine notices when it next asks. Turning it
// off also calls refresh(), because otherwise nothing would make it ask again.
const Step fullScreenOn = [](ShowHideRig& rig) { rig.fullScreen = true; };
const Step fullScreenOff = [](ShowHideRig& rig) {
    rig.fullScreen = false;
    rig.showHide->refresh();
};
const Step cardsChanged = [](ShowHideRig& rig) { rig.showHide->cardsChanged(); };
// Acts like the key for one deck, so the outcome depends on what is showing: the same deck down is
// put away, a raised line comes down pinned.
Step deckKey(Line::Deck deck) {
    return [deck](ShowHideRig& rig) { rig.showHide->showDeck(deck); };
}
const Line::Deck clipboard = Line::Deck::clipboard;

// Holds nothing, since the test body makes its own rig and so gives each row a clock starting at
// 0.
class ShowHideScenario : public ::testing::TestWithParam<Scenario> {};

} // namespace

TEST_P(ShowHideScenario, EndsInTheExpectedStateWithItsLogLines) {
    const Scenario& scenario = GetParam();
    ShowHideRig rig;
    for (const Step& step : scenario.steps)
        step(rig);
    EXPECT_EQ(rig.state(), scenario.expected);
    // The Line carries its own revealed and propped flags, which must agree with those of the
    // state machine.
    EXPECT_EQ(rig.line->revealed(), scenario.expected.revealed);
    EXPECT_EQ(rig.line->propped(), scenario.expected.propped);
    EXPECT_EQ(rig.showHideLogLines(), scenario.log);
}

// The waits sit around three delays: 300 ms from raising to ordering the panel out, 700 ms from
// losing the last card to letting go, and 5000 ms for an empty first launch. After dropAll,
// wait(699) ends just before the letting go, while wait(1200) covers 700 + 300 = 1000. The first
// launch needs 5000 + 300 = 5300, so it waits 5400. Rows that put the line away without a wait
// still expect the panel on screen.
INSTANTIATE_TEST_SUITE_P(
    Transitions, ShowHideScenario,
    ::testing::Values(
        Scenario{"a new card peeks", {card(), comeDown}, peeking, {}},
        Scenario{"quiet hang makes the line present but leaves it up",
                 {setting("quietHang", true), card(), comeDown, wait(1000)}, up, {}},
        Scenario{"quiet hang leaves a lowered line down",
                 {openPinned, setting("quietHang", true), card(), comeDown}, pinnedDown, {}},
        Scenario{"a card while pinned keeps the hold and peeks on top",
                 {openPinned, card(), comeDown}, pinnedDown, {}},
        Scenario{"a deck key opens pinned", {openPinned}, pinnedDown, {}},
        Scenario{"putting away with cards raises the line but keeps it wanted",
                 {card(), card("b"), card("c"), openPinned, putAway, wait(300)},
                 LineState{.wanted = true, .present = true, .keepOpen = true},
                 {"Line put away, cards on the line: 3"}},
        Scenario{"putting away an empty deck lets the line go",
                 {openPinned, putAway, wait(400)}, away, {"Line put away, cards on the line: 0"}},
        Scenario{"the lock holds the line down", {lockOn}, proppedDown, {}},
        Scenario{"the showing deck's key puts the line away",
                 {card(), comeDown, deckKey(clipboard), wait(300)}, up,
                 {"Line put away, cards on the line: 1"}},
        Scenario{"pressed again it comes down pinned",
                 {card(), comeDown, deckKey(clipboard), wait(300), deckKey(clipboard)}, pinnedDown,
                 {"Line put away, cards on the line: 1"}},
        Scenario{"the showing deck's key unlocks a locked line and puts it away",
                 {card(), lockOn, deckKey(clipboard), wait(300)},
                 LineState{.wanted = true, .present = true, .keepOpen = true},
                 {"Line put away, cards on the line: 1"}},
        Scenario{"unlocking puts the line away",
                 {card(), lockOn, lockOff, wait(300)},
                 LineState{.wanted = true, .present = true, .keepOpen = true},
                 {"Line put away, cards on the line: 1"}},
        Scenario{"putting a locked line away unlocks it",
                 {card(), lockOn, putAway},
                 LineState{.wanted = true, .present = true, .keepOpen = true, .onScreen = true},
                 {"Line put away, cards on the line: 1"}},
        Scenario{"a deck key behind a full-screen window shows nothing",
                 {fullScreenOn, openPinned, wait(400)},
                 LineState{.wanted = true, .keepOpen = true}, {}},
        Scenario{"leaving the full-screen window leaves the line up, not down",
                 {fullScreenOn, openPinned, fullScreenOff, wait(400)},
                 LineState{.wanted = true, .present = true, .keepOpen = true}, {}},
        Scenario{"shown over full-screen windows when the setting says so",
                 {setting("showOverFullScreen", true), fullScreenOn, openPinned}, pinnedDown, {}},
        Scenario{"a raise and a lower within 0.3 s keep the panel on screen",
                 {card(), comeDown, raiseLine, wait(100), comeDown, wait(500)}, peeking, {}},
        Scenario{"the last card taken down lets the line go 0.7 s later",
                 {card(), comeDown, dropAll(), wait(699)}, peeking, {}},
        Scenario{"... and then it is gone",
                 {card(), comeDown, dropAll(), wait(1200)}, away, {}},
        Scenario{"a card back within 0.7 s keeps the line",
                 {card(), comeDown, dropAll(), wait(300), card("back"), wait(1000)}, peeking, {}},
        Scenario{"an explicitly opened line stays when its last card goes",
                 {card(), openPinned, dropAll(), wait(1200)}, pinnedDown, {}},
        Scenario{"the first launch opens pinned", {welcome}, pinnedDown, {}},
        Scenario{"the first launch lets an empty line go after 5 s",
                 {welcome, wait(5400)}, away, {}},
        Scenario{"the first launch keeps a line that got a card",
                 {welcome, wait(2000), card(), comeDown, wait(4000)}, pinnedDown, {}},
        Scenario{"the first launch keeps a line the user locked meanwhile",
                 {welcome, wait(2000), lockOn, wait(4000)}, proppedDown, {}},
        Scenario{"the first launch keeps a line the user opened again meanwhile",
                 {welcome, wait(1000), raiseLine, wait(1000), openPinned, wait(4000)}, pinnedDown, {}}),
    [](const ::testing::TestParamInfo<Scenario>& info) {
        std::string name;
        // GoogleTest allows only letters, digits and underscores in these names, so "a new card
        // peeks" becomes "a_new_card_peeks". Names must still differ after that, so two rows may
        // not differ in punctuation alone. The cast matters because isalnum is undefined for
        // negative values.
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(ShowHide, ASecondCardMovesThePeekOn) {
    ShowHideRig rig;
    rig.showHide->comeDown();
    EXPECT_EQ(rig.showHide->peekUntil(), 2500);
    rig.clock.advance(1000);
    rig.showHide->comeDown();
    // The peek lasts 2500 ms from the latest call: 1000 + 2500 = 3500. The second card restarts it
    // and does not add to the 1500 ms still left.
    EXPECT_EQ(rig.showHide->peekUntil(), 3500);
}

TEST(ShowHide, PanelIsPlacedOnThePointersScreenAndMadeOpaqueWhenPresented) {
    ShowHideRig rig;
    rig.showHide->comeDown();
    ASSERT_NE(rig.panel.placed, nullptr);
    // The panel's top edge meets the top of the available area, below anything the desktop
    // reserves there.
    EXPECT_EQ(rig.panel.rect.top(), rig.panel.placed->availableGeometry().top());
    EXPECT_EQ(rig.panel.rect.height(), LinePanel::clipboardDepth);
    EXPECT_TRUE(rig.panel.opaque);
    EXPECT_GE(rig.tickStarts, 1);
}

TEST(ShowHide, RaisingLetsClicksThroughAndEndsThePinAndPeek) {
    ShowHideRig rig;
    rig.showHide->openPinned();
    // Coming down after opening pinned gives the line both a pin and a peek, so the raise has two
    // holds to end.
    rig.showHide->comeDown();
    // Set by hand as if the line were taking clicks; with the panel's starting value of true the
    // check below would prove nothing.
    rig.panel.ignores = false;
    rig.showHide->setRevealed(false);
    EXPECT_TRUE(rig.panel.ignores);
    EXPECT_FALSE(rig.showHide->pinned());
    EXPECT_FALSE(rig.showHide->isPeeking());
    EXPECT_EQ(rig.panel.outs, 0) << "ordered out only 0.3 s later";
    // A step due exactly at the target time still runs, so 300 ms is enough.
    rig.clock.advance(300);
    EXPECT_EQ(rig.panel.outs, 1);
}

TEST(ShowHide, TakingTheLastNoteDownLetsTheLineGoLikeTheLastCard) {
    ShowHideRig rig;
    // Connects the state machine to the line's own signals; without it the emit below would reach
    // nobody here.
    rig.showHide->followCards();
    rig.showHide->comeDown();
    // No note was ever hung, so sending the signal over an empty line stands for the last one
    // being taken down.
    emit rig.line->notesChanged();
    // Delivers anything the signal left in the event queue before the clock moves. Letting go
    // takes 700 ms and ordering out 300 more, so 1200 covers both, well before the peek would end
    // at 2500.
    QCoreApplication::processEvents();
    rig.clock.advance(1200);
    EXPECT_EQ(rig.state(), away);
}

TEST(ShowHide, TheNotesKeyOverTheClipboardDeckSwitchesDecksAndHangsDeeper) {
    ShowHideRig rig;
    rig.hangCard("a card");
    rig.showHide->comeDown();
    EXPECT_EQ(rig.panel.rect.height(), LinePanel::clipboardDepth);
    // The line is down but on the other deck, so the key switches decks instead of putting the
    // line away.
    rig.showHide->showDeck(Line::Deck::notes);
    EXPECT_EQ(rig.line->deck(), Line::Deck::notes);
    // The new depth can only come from a second placing, as the recording panel works out its
    // frame in place(). The top edge stays where it was, so the line grows downwards.
    EXPECT_EQ(rig.panel.rect.height(), LinePanel::notesDepth);
    EXPECT_EQ(rig.panel.rect.top(), rig.panel.placed->availableGeometry().top());
    EXPECT_EQ(rig.state(), pinnedDown);
}

TEST(ShowHide, OpeningPagesTheRingingNoteIntoView) {
    ShowHideRig rig;
    // Only the first note hung gets a reminder, one minute in the past. Later notes go in front of
    // it, which makes it the last of the twelve in notes().
    for (int i = 0; i < 12; ++i) {
        Note note;
        note.text = QStringLiteral("note %1").arg(i);
        if (i == 0)
            note.remindAt = QDateTime::currentDateTimeUtc().addSecs(-60);
        rig.line->hang(note);
    }
    const QUuid oldest = rig.line->notes().last().id;
    // Reports the reminder directly, so the test does not wait for a timer to notice the past
    // time.
    rig.line->noteReminderArrived(oldest);
    ASSERT_TRUE(rig.line->ringingNoteIDs().contains(oldest));
    rig.showHide->showDeck(Line::Deck::notes);
    // An offset above 0 shows that opening the deck moved away from the newest notes to reach the
    // ringing one.
    EXPECT_GT(rig.line->panOffset(), 0);
    // The log writes the id in capitals without braces, so the expected text is brought into that
    // form.
    const QStringList expected{"Ringing card centred on the line: " +
                               oldest.toString(QUuid::WithoutBraces).toUpper()};
    EXPECT_EQ(rig.showHideLogLines(), expected);

    // The log is gathered from the rig's start, so an unchanged list means the second call added
    // no line.
    rig.showHide->focusRinging();
    EXPECT_EQ(rig.showHideLogLines(), expected)
        << "already on the page: nothing paged, nothing logged";
}
