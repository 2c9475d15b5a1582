/*
 * Drives a LineView through changes to its Line and checks what it shows, what it reports back and
 * when it repaints. Control runs one way: a test changes the line, moves the hand-held clock or
 * sends a mouse event, then reads the view's cards and the frames it has written into the line.
 * Adding to seconds alone tests values worked out from the clock, while pass and settle also run
 * the event loop so that the frame timer can tick. Settings and saved history must be in place
 * before the first call of line(), which creates the line. Several tests count paint events or
 * compare drawn angles, to keep an idle or nearly still line from costing frames.
 */
#include "LineViewFixture.h"

#include "core/PayloadCard.h"
#include "lineui/Layout.h"

#include "core/Attic.h"
#include "platform/SystemLog.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <cmath>
#include <iostream>
#include <numbers>

using namespace quillane;
using namespace quillane::test;

namespace {

class LineViewTest : public LineViewFixture {
protected:
    QList<QUuid> hangTexts(int count) {
        QList<QUuid> ids;
        for (int i = 0; i < count; ++i)
            ids.prepend(hangText(QStringLiteral("card %1").arg(i)));
        return ids;  // newest first, as the line shows them
    }

    // Sends a press without a release, so the tests using it expect the marks to act on the press
    // itself.
    void click(QPointF at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &press);
    }
};

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, which still paints as usual while being
        // counted.
        return false;
    }
};

} // namespace

// One line serves all the cases, so the card count goes up through 1, 7, 8 and 42 and drops back
// to 1 at the next width; both hanging and removing are exercised. Each case gets its own view.
TEST_F(LineViewTest, APageOfCardsHangsAcrossThePanelAndReportsItsFrames) {
    const struct {
        Line::Deck deck;
        int width, cards, onPage;
    } cases[] = {
        {Line::Deck::clipboard, 1000, 1, 1}, {Line::Deck::clipboard, 1000, 7, 5},
        {Line::Deck::clipboard, 1000, 8, 5}, {Line::Deck::clipboard, 1000, 42, 5},
        {Line::Deck::clipboard, 1512, 1, 1}, {Line::Deck::clipboard, 1512, 7, 7},
        {Line::Deck::clipboard, 1512, 8, 7}, {Line::Deck::clipboard, 1512, 42, 7},
        {Line::Deck::clipboard, 1920, 1, 1}, {Line::Deck::clipboard, 1920, 7, 7},
        {Line::Deck::clipboard, 1920, 8, 8}, {Line::Deck::clipboard, 1920, 42, 10},
        {Line::Deck::notes, 1000, 1, 1},     {Line::Deck::notes, 1000, 7, 4},
        {Line::Deck::notes, 1000, 8, 4},     {Line::Deck::notes, 1000, 42, 4},
        {Line::Deck::notes, 1512, 1, 1},     {Line::Deck::notes, 1512, 7, 6},
        {Line::Deck::notes, 1512, 8, 6},     {Line::Deck::notes, 1512, 42, 6},
        {Line::Deck::notes, 1920, 1, 1},     {Line::Deck::notes, 1920, 7, 7},
        {Line::Deck::notes, 1920, 8, 8},     {Line::Deck::notes, 1920, 42, 8},
    };
    // Mirrors the clipboard deck, newest first. It grows and shrinks at the front together with
    // the line, so texts[i] is the card expected at place i.
    QList<QUuid> texts;
    for (const auto& c : cases) {
        line().setDeck(c.deck);
        if (c.deck == Line::Deck::clipboard) {
            while (texts.size() < c.cards)
                texts.prepend(hangText(QStringLiteral("card %1").arg(texts.size())));
            while (texts.size() > c.cards)
                line().drop(texts.takeFirst(), true);
        } else {
            while (line().liveCount() < c.cards) {
                Note note;
                note.text = QStringLiteral("note %1").arg(line().liveCount());
                line().hang(note);
            }
            while (line().liveCount() > c.cards)
                line().removeNote(line().matching().first().id, true);
        }
        ASSERT_EQ(line().liveCount(), c.cards);
        makeView(c.width);
        const QList<const TolpedView*> cards = view->cardViews();
        ASSERT_EQ(cards.size(), c.onPage) << c.width << " " << c.cards;
        EXPECT_EQ(view->pageSize(), Layout::pageSize(c.deck, c.width));
        EXPECT_EQ(line().hitRects().size(), c.onPage);
        // Positions are worked out for the cards on the page and not for the whole deck, so a
        // short page is centred as well.
        const QList<double> xs = Layout::cardXs(c.deck, c.width, c.onPage);
        const QList<Tolped> page = line().visibleItems(view->pageSize());
        for (int i = 0; i < c.onPage; ++i) {
            EXPECT_EQ(cards[i]->item().id, page[i].id);
            if (c.deck == Line::Deck::clipboard) {
                EXPECT_EQ(page[i].id, texts[i]);  // newest first
            }
            const QRectF rect = line().hitRects().value(page[i].id);
            EXPECT_NEAR(rect.center().x(), xs[i], 1e-6);
            // A card hangs 9.5 above the rope at its own x, then lower by its cardTop. For a
            // single text card at 1000 that is 28 - 9.5 + 14 = 32.5.
            EXPECT_NEAR(rect.top(), Layout::ropeY(xs[i], c.width) - 9.5 + TolpedView::cardTop(page[i]), 1e-6);
            EXPECT_EQ(rect.size(), PayloadCard::outerSize(page[i]));
        }
        // The view goes before the next case changes the deck, so no old view follows those
        // changes.
        view.reset();
    }
}

// The frames reported to the line must include the slide, or clicks would be matched against
// places where no card is. Hidden, the text card's top is 18.5 + 14 - 222 = -189.5.
TEST_F(LineViewTest, AHiddenLineReportsItsFramesWhereItHides) {
    const QUuid id = hangText(QStringLiteral("x"));
    makeView(1000, false);
    const QRectF down = Layout::cardFrame(Line::Deck::clipboard, 1000, 500);
    EXPECT_NEAR(line().hitRects().value(id).top(), down.top() + 14 - 222, 1e-6);
    EXPECT_EQ(view->slideOffset(), -222);

    line().setRevealed(true);
    pass(3);
    EXPECT_NEAR(view->slideOffset(), 0, 0.01);
    EXPECT_NEAR(line().hitRects().value(id).top(), down.top() + 14, 0.01);

    line().setRevealed(false);
    // Only the clock moves here and no events run, so the offset has to be worked out at the
    // moment it is asked for. The two steps of 0.11 cover the whole slide of 0.22: halfway in time
    // it has gone less than half of the 222.
    seconds += 0.11;
    EXPECT_LT(view->slideOffset(), 0);
    EXPECT_GT(view->slideOffset(), -222 * 0.5);  // an ease-in is slow at first
    seconds += 0.11;
    EXPECT_EQ(view->slideOffset(), -222);
}

TEST_F(LineViewTest, AFallingCardLeavesThePageAndItsFrameAtOnce) {
    const QList<QUuid> ids = hangTexts(3);
    makeView(1000);
    // Nothing waits between the drop and the checks, so the view must take the card off the page
    // within the call, while its fall is still to come.
    line().drop(ids[1], true);
    EXPECT_EQ(view->cardView(ids[1]), nullptr);
    EXPECT_FALSE(line().hitRects().contains(ids[1]));
    EXPECT_EQ(view->cardViews().size(), 2);
    EXPECT_EQ(line().hitRects().size(), 2);
}

// With two cards at 1512 the newer one rests at 756 - 94 = 662. A third card takes the first place
// and moves it to 756, and the slide must start from 662 without a jump.
TEST_F(LineViewTest, CardsThatStaySlideAlongWhenACardIsHung) {
    const QList<QUuid> ids = hangTexts(2);
    makeView(1512);
    settle();
    const QPointF before = view->cardView(ids[0])->hangingPoint(seconds);
    const QUuid fresh = hangText(QStringLiteral("new"));
    // Looked up again after the hang, and then used until the end, because the set of cards does
    // not change any more.
    const TolpedView* moved = view->cardView(ids[0]);
    EXPECT_EQ(moved->hangingPoint(seconds), before);  // it starts where it was
    EXPECT_NE(moved->restingPoint(), before);          // and is on its way elsewhere
    EXPECT_TRUE(view->isAnimating());
    // The new card arrives in its own place, 46 above and faded in.
    const TolpedView* arriving = view->cardView(fresh);
    EXPECT_EQ(arriving->hangingPoint(seconds), arriving->restingPoint());
    settle();
    EXPECT_NEAR(moved->hangingPoint(seconds).x(), moved->restingPoint().x(), 0.01);
}

// The fade takes no more than 0.3: at 0.15 the hint is partly visible, and at 0.3 it has reached
// exactly 0 or 1. Its opacity follows the clock without a frame being drawn.
TEST_F(LineViewTest, TheHintShowsOnlyOnAnEmptyDeckAndFades) {
    makeView(1000);
    EXPECT_EQ(view->hintOpacity(), 1);
    const QUuid id = hangText(QStringLiteral("x"));
    seconds += 0.15;
    EXPECT_GT(view->hintOpacity(), 0);
    EXPECT_LT(view->hintOpacity(), 1);
    seconds += 0.15;
    EXPECT_EQ(view->hintOpacity(), 0);
    line().drop(id, true);  // falling: the deck counts as empty at once
    seconds += 0.3;
    EXPECT_EQ(view->hintOpacity(), 1);
}

TEST_F(LineViewTest, OnlyTheLockShowsOnTheClipboardDeck) {
    makeView(1000);
    EXPECT_EQ(RopeMarks::visibleMarks(line()), QList<RopeMark>{RopeMark::prop});
    // The rope's middle is at 28 here, so 24 above it would be 4; the mark is held at 8. The frame
    // is a square of 24 around that point.
    EXPECT_EQ(line().plusRect(), QRectF(500 - 12, 8 - 12, 24, 24));
}

TEST_F(LineViewTest, TheNotesDeckShowsThePlusBeforeTheLock) {
    // The deck is read when the line is made, so this has to come before the first use of line().
    beforeTheLine(QStringLiteral("lineDeck"), QStringLiteral("notes"));
    makeView(1920);
    EXPECT_EQ(RopeMarks::visibleMarks(line()), (QList<RopeMark>{RopeMark::note, RopeMark::prop}));
    // Two marks of 24 with a gap of 5 make a row of 53, centred on 960. At this width the marks
    // sit at 40 - 24 = 16.
    EXPECT_EQ(line().plusRect(), QRectF(960 - 26.5, 16 - 12, 53, 24));
    EXPECT_EQ(view->hintOpacity(), 1);

    QSignalSpy newNote(view.get(), &LineView::newNoteRequested);
    // The middle of the first mark: the row's left edge at 933.5 plus half a mark.
    click({960 - 26.5 + 12, 16});
    EXPECT_EQ(newNote.count(), 1);
}

// With both marks switched off the frame must be null, so that no part of the rope is taken for a
// mark.
TEST_F(LineViewTest, WithoutMarksNoRowIsReported) {
    beforeTheLine(QStringLiteral("ropeMark.off.prop"), true);
    beforeTheLine(QStringLiteral("ropeMark.off.note"), true);
    makeView(1000);
    EXPECT_TRUE(RopeMarks::visibleMarks(line()).isEmpty());
    EXPECT_TRUE(line().plusRect().isNull());
}

// A click without a hook must be dropped and not kept for later: the count is 1 after all three
// clicks. The last one, at y = 40, lies below the mark, which ends at 8 + 12 = 20.
TEST_F(LineViewTest, TheLockCallsTheLinesHookOnlyWhenOneIsSet) {
    makeView(1000);
    click({500, 8});  // no hook yet: nothing happens
    int toggles = 0;
    line().setOnPropToggle([&] { ++toggles; });
    click({500, 8});
    click({500, 40});  // on the rope, not the mark
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(RopeMarks::symbol(RopeMark::prop, false), QStringLiteral("lock.open"));
    EXPECT_EQ(RopeMarks::symbol(RopeMark::prop, true), QStringLiteral("lock.fill"));
    EXPECT_EQ(RopeMarks::help(RopeMark::prop, true), QStringLiteral("Unlock"));
}

TEST_F(LineViewTest, AnIdleLineSchedulesNoRepaint) {
    hangTexts(3);
    makeView(1000);
    EXPECT_TRUE(view->isAnimating());  // the new cards are arriving
    settle();
    EXPECT_FALSE(view->isAnimating());
    // The window's first exposure paints once; on a busy machine it can come late.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QTest::qWait(100);

    // Installed after the first exposure and a short pause, so that only repaints of the idle line
    // are counted. The second that follows is real time, since a stray timer would run on that and
    // not on the test's clock.
    PaintCounter counter;
    view->installEventFilter(&counter);
    QTest::qWait(1000);
    EXPECT_EQ(counter.paints, 0);
    EXPECT_FALSE(view->isAnimating());
}

// Every card must be moving right after the gust, before a frame has been drawn, and the animation
// must end by itself once the clock has moved on.
TEST_F(LineViewTest, AGustSetsEveryCardSwingingAndThenStops) {
    const QList<QUuid> ids = hangTexts(3);
    makeView(1000);
    settle();
    line().blowGustForTesting();
    EXPECT_TRUE(view->isAnimating());
    for (const QUuid& id : ids)
        EXPECT_TRUE(view->cardView(id)->moving(seconds)) << id.toString().toStdString();
    settle();
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(LineViewTest, AThousandCardsCostNoMoreThanOnePage) {
    QList<Attic::Entry> entries;
    for (int i = 0; i < 1000; ++i) {
        Attic::Entry entry;
        entry.payload = Payload::text(QStringLiteral("card %1 with some words to lay out").arg(i));
        entry.origin = Origin(QStringLiteral("Editor"));
        entry.id = QUuid::createUuid();
        entries.append(entry);
    }
    // Saved before the first call of line(), so that the line made by it starts with these cards.
    Attic().save(entries);
    ASSERT_EQ(line().items().size(), 1000);
    makeView(1920);
    // Of the thousand cards only the ten on the page get a view, which is what keeps the cost of a
    // frame independent of the history's length.
    EXPECT_EQ(view->cardViews().size(), 10);
    settle();

    QImage frame(view->size(), QImage::Format_ARGB32_Premultiplied);
    view->render(&frame);  // the first frame draws each card's body once
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 10; ++i) {
        // The timing covers clearing as well as drawing. The ten frames are averaged, so a single
        // slow one does not decide the result.
        frame.fill(Qt::transparent);
        view->render(&frame);
    }
    // A frame takes far less than a pause anyone would see (100 ms), even on a busy machine.
    std::cerr << "ten frames: " << timer.elapsed() << " ms\n";
    EXPECT_LT(timer.elapsed() / 10, 50);
}

TEST_F(LineViewTest, ThePagerFrameIsLoggedOnlyWhenItMovesAndClearedWhenItGoes) {
    makeView(1000);
    // The trace stays off stderr unless asked for.
    ASSERT_FALSE(lineDebugLog().isDebugEnabled());
    ASSERT_FALSE(lineDebugLog().isInfoEnabled());
    QLoggingCategory::setFilterRules(QStringLiteral("app.quillane.Quillane.line.trace=true"));
    ASSERT_TRUE(lineDebugLog().isDebugEnabled());
    QStringList logged;
    // The handler must be a plain function pointer, so its lambda cannot capture anything; the
    // static pointer gives it a way to reach the local list. Messages that do not match are
    // swallowed while it is installed.
    static QStringList* sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.startsWith(QStringLiteral("Pill in panel")))
            sink->append(text);
    });
    view->reportPagerRect(QRectF(412.7, 90.2, 176.9, 26));
    view->reportPagerRect(QRectF(412.7, 90.2, 176.9, 26));  // the same frame again
    // The line keeps the exact frame, while the log cuts the fractions off: 412.7 becomes 412 and
    // 176.9 becomes 176.
    EXPECT_EQ(line().pagerRect(), QRectF(412.7, 90.2, 176.9, 26));
    view->reportPagerRect(QRectF());                         // the pager went away
    // The old handler goes back before the list leaves scope; a later message would otherwise be
    // written through a dangling pointer.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    // Three reports leave one entry: the repeated frame adds nothing, and the null frame clears
    // the line's copy without being logged.
    EXPECT_EQ(logged, QStringList{QStringLiteral("Pill in panel at 412,90 176x26")});
    EXPECT_TRUE(line().pagerRect().isNull()) << "a stale frame would keep taking clicks";
}

// Six cards on a page of five bring up the pager, and dropping one takes its reason away. The line
// must then forget the old frames of both pager and marks, not just stop drawing them.
TEST_F(LineViewTest, HidingThePagerAndTheMarksClearsTheirFrames) {
    hangTexts(6);
    makeView(1000);
    ASSERT_TRUE(view->showsPager());
    ASSERT_FALSE(line().pagerRect().isNull());
    ASSERT_FALSE(line().plusRect().isNull());

    line().drop(line().items().first().id, true);
    QTest::qWait(900); // the card falls and leaves the deck
    line().setShowsNoteMark(false);
    line().setShowsPropMark(false);
    pass(1);
    EXPECT_FALSE(view->showsPager());
    EXPECT_TRUE(line().pagerRect().isNull());
    EXPECT_TRUE(line().plusRect().isNull());
}

TEST_F(LineViewTest, ThePagerShowsOnlyWhenThereIsMoreThanAPageOrASearch) {
    hangTexts(5);
    makeView(1000);
    EXPECT_FALSE(view->showsPager());
    hangText(QStringLiteral("one more"));
    EXPECT_TRUE(view->showsPager());
    // Built up from the rope's middle: 28 less 9.5, then 14 down to the card, 112 for its depth
    // and 35 more, which is 179.5.
    EXPECT_NEAR(view->pagerCentre().y(), 28 - 9.5 + 14 + 112 + 35, 1e-9);
}

// The notes deck holds six cards at 1512, so the seventh brings up the pager. It also hides
// further up than the clipboard, at -356 instead of -222.
TEST_F(LineViewTest, TheNotesDeckPagesItsNotesAndHidesDeeper) {
    for (int i = 0; i < 7; ++i) {
        Note note;
        note.text = QStringLiteral("note %1\n[ ] a thing to do").arg(i);
        line().hang(note);
    }
    line().setDeck(Line::Deck::notes);
    makeView(1512);
    EXPECT_EQ(view->cardViews().size(), 6);
    EXPECT_TRUE(view->showsPager());  // seven notes, six on the page

    line().setRevealed(false);
    pass(1);
    EXPECT_EQ(view->slideOffset(), -356);
}

// A filter without matches is not an empty deck: the two cards still exist, so the hint stays
// away. The pager appears although no card is left to page through.
TEST_F(LineViewTest, AFilterThatHidesEveryCardShowsThePagerAndNoHint) {
    hangTexts(2);
    makeView(1000);
    EXPECT_FALSE(view->showsPager());
    line().setShowing(Line::Filter::image);
    settle();
    EXPECT_TRUE(view->cardViews().isEmpty());
    EXPECT_TRUE(line().hitRects().isEmpty());
    EXPECT_EQ(view->hintOpacity(), 0);
    EXPECT_TRUE(view->showsPager());
}

// A change of pin must reach the card's view within the call and leave its neighbour as it was.
TEST_F(LineViewTest, ACardPinnedOnTheLineIsRedrawnWithItsPin) {
    const QList<QUuid> ids = hangTexts(2);
    makeView(1000);
    settle();
    line().setPinned(ids[0], true);
    EXPECT_TRUE(view->cardView(ids[0])->item().pinned);
    EXPECT_FALSE(view->cardView(ids[1])->item().pinned);
}

TEST_F(LineViewTest, PressAndDragLooksFollowTheLine) {
    const QList<QUuid> ids = hangTexts(2);
    makeView(1000);
    settle();
    line().setPressedID(ids[0]);
    EXPECT_TRUE(view->isAnimating());
    // The press has finished shrinking the card after 0.45, and the other card keeps a scale of
    // exactly 1.
    seconds += 0.45;
    EXPECT_NEAR(view->cardView(ids[0])->scale(seconds), 0.95, 1e-9);
    EXPECT_EQ(view->cardView(ids[1])->scale(seconds), 1);
    // The press ends before the drag of the other card begins, so the first card must grow back
    // while the second hides its badges.
    line().setPressedID(std::nullopt);
    line().setDraggingID(ids[1]);
    settle();
    EXPECT_NEAR(view->cardView(ids[0])->scale(seconds), 1, 1e-3);
    EXPECT_EQ(view->cardView(ids[1])->badgeOpacity(seconds), 0);
}

TEST_F(LineViewTest, SwitchingDecksWhileHiddenReportsTheNewDeckWhereItHides) {
    hangText(QStringLiteral("x"));
    Note note;
    note.text = QStringLiteral("a note");
    line().hang(note);
    // Names the starting deck outright, so the switch below is a real one whatever hanging the
    // note did to the deck.
    line().setDeck(Line::Deck::clipboard);
    makeView(1000, false);
    line().setDeck(Line::Deck::notes);
    ASSERT_EQ(view->cardViews().size(), 1);
    const TolpedView* card = view->cardViews().first();
    // No clock step comes before this. While hidden the new deck takes its own deeper offset at
    // once, since sliding from -222 to -356 would leave the reported frames wrong in between.
    EXPECT_EQ(view->slideOffset(), -356);
    EXPECT_NEAR(line().hitRects().value(card->item().id).top(), card->cardRect().top() - 356, 1e-9);
}

namespace {

// Keeps the areas a widget is asked to paint.
class PaintAreas : public QObject {
public:
    QList<QRect> areas;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            areas.append(static_cast<QPaintEvent*>(event)->rect());
        // The event is passed on, so the widget paints as it would without this filter.
        return false;
    }
};

} // namespace

// All eight cards fit on the page of ten. Shrinking one of them may repaint its surroundings, but
// not the 1920 wide line.
TEST_F(LineViewTest, WhileOneCardMovesOnlyItsNeighbourhoodIsRedrawn) {
    const QList<QUuid> ids = hangTexts(8);
    makeView(1920);
    settle();
    line().setPressedID(ids[0]);
    QTest::qWait(40);  // the press itself redraws the line once
    PaintAreas painted;
    view->installEventFilter(&painted);
    for (int i = 0; i < 5; ++i) {
        // Five steps add up to 0.25, which stays within the 0.45 the press test allows for
        // shrinking, so the frames caught belong to that one motion.
        seconds += 0.05;
        QTest::qWait(40);
    }
    // Without a recorded area the loop below would check nothing and the test would pass.
    ASSERT_FALSE(painted.areas.isEmpty());
    const QRectF pressed = view->cardView(ids[0])->cardRect();
    for (const QRect& area : painted.areas) {
        EXPECT_LT(area.width(), 500);
        // Each area must still cover the pressed card; repainting too little would leave parts of
        // its old outline behind.
        EXPECT_TRUE(area.contains(pressed.toAlignedRect()));
    }
}

// The tail of a swing sleeps through the ticks that would draw nothing; a motion that starts
// meanwhile (the line going up) still has its first frame at once, not when the sleep ends.
TEST_F(LineViewTest, AMotionStartingWhileASwingDiesOutIsNotHeldBack) {
    const QUuid id = hangTexts(1).first();
    makeView(1000);
    settle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const TolpedView& card = *view->cardView(id);
    const double pixelRatio = view->devicePixelRatioF();
    line().blowGustForTesting();
    // On to a frame drawn just now after which the next ticks would draw nothing: the timer
    // then sleeps through them.
    const auto quietFor = [&](int ticks) {
        for (int tick = 1; tick <= ticks; ++tick)
            if (card.changesOnScreenBy(seconds + tick / 30.0, pixelRatio))
                return false;
        return true;
    };
    int step = 0;
    for (; step < 300; ++step) {
        seconds += 1.0 / 30;
        const double drawnBefore = card.drawnSwing();
        QTest::qWait(40);
        // All three must hold: a frame was drawn in this step, so the sleep has just begun; the
        // swing is not over; and the next five ticks would show nothing new.
        if (card.drawnSwing() != drawnBefore && card.moving(seconds) && quietFor(5))
            break;
        // A gust is random: another, if this one died out without such a stretch.
        if (!view->isAnimating())
            line().blowGustForTesting();
    }
    // A step of 300 means the loop ran out without finding such a moment, so what follows would
    // test nothing.
    ASSERT_LT(step, 300) << "the swing never came to a quiet stretch";
    ASSERT_TRUE(view->isAnimating());

    const QRectF resting = line().hitRects().value(id);
    line().setRevealed(false);
    // A short step with a short real wait. If the slide had to wait for the sleep to end, the
    // reported top would still be at its resting place.
    seconds += 0.05;
    QTest::qWait(50);
    EXPECT_LT(line().hitRects().value(id).top(), resting.top() - 1)
        << "the slide waited for the swing's sleep to end";
}

// A swinging card is drawn again only once its turn would show, so the end of a swing costs
// few frames; what the screen shows is never more than half a pixel off, and the card's last
// frame is the one at rest.
TEST_F(LineViewTest, ASwingIsDrawnWhereItShowsAndLastAtRest) {
    const QUuid id = hangTexts(1).first();
    makeView(1000);
    settle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QTest::qWait(100);
    const TolpedView& card = *view->cardView(id);
    // The card's own corners, nearer to where it hangs than its shadow's: a turn that moves
    // them by half a pixel surely shows.
    const QPointF hanging = card.hangingPoint(seconds);
    const QRectF body = card.cardRect();
    // The longer distance from the hanging point to a bottom corner. Those corners travel furthest
    // in a turn, so they show the largest error on screen.
    double reach = 0;
    for (const QPointF& corner : {body.bottomLeft(), body.bottomRight()})
        reach = std::max(reach, std::hypot(corner.x() - hanging.x(), corner.y() - hanging.y()));
    const double pixelRatio = view->devicePixelRatioF();

    // The angle between the true and the drawn swing, turned into radians and multiplied by the
    // reach, is the distance a corner is off, in device pixels. With a reach of 150 and a ratio of
    // 1, 0.1 degrees is 0.26 pixels and passes, while 0.2 degrees is 0.52 and does not.
    const auto lagInPixels = [&] {
        return std::abs(card.swing().value(seconds) - card.drawnSwing()) * std::numbers::pi / 180 * reach
               * pixelRatio;
    };

    line().blowGustForTesting();
    // Each turn the card was drawn at: during a swing, no two frames draw the same.
    QList<double> turns;
    int stepsMoving = 0;
    for (int step = 0; step < 150 && view->isAnimating(); ++step) {
        seconds += 1.0 / 30;
        QTest::qWait(40);
        // A frame comes within the wait; on a loaded machine it may come a little later.
        if (!turns.isEmpty())
            QTest::qWaitFor([&] { return lagInPixels() < 0.5 + 1e-9; }, 1000);
        stepsMoving += card.moving(seconds) ? 1 : 0;
        // Adds a turn only when the drawn angle has changed, starting from rest at 0, so the
        // length of the list counts the visible redraws.
        if (card.drawnSwing() != (turns.isEmpty() ? 0.0 : turns.last()))
            turns.append(card.drawnSwing());
        // Gives the gust about twenty steps to show itself; otherwise the loop could run through
        // without comparing anything.
        ASSERT_FALSE(turns.isEmpty() && step > 20) << "the gust never swung the card";
        if (turns.isEmpty())
            continue;
        EXPECT_LT(lagInPixels(), 0.5 + 1e-9) << "at step " << step << " the screen lags the card";
    }
    ASSERT_FALSE(view->isAnimating());
    // A swing of only a few steps would make the comparison of frames with steps below
    // meaningless.
    ASSERT_GT(stepsMoving, 10);
    EXPECT_LT(turns.size(), stepsMoving) << "every frame of the swing was drawn";
    // Exactly zero and not merely close: a card left half a pixel askew would stay that way until
    // something else redrew it.
    EXPECT_EQ(card.drawnSwing(), 0.0) << "the last frame drawn is not the card at rest";
}

// Hovering must be worked out again when cards move under the pointer, since no mouse event
// arrives to prompt it. Here 20 cards at 7 to a page leave a full second page to turn to.
TEST_F(LineViewTest, AfterPagingTheCardNowUnderAStillPointerIsTheHoveredOne) {
    hangTexts(20);
    makeView(1512);
    settle();
    const QPointF pointer = view->cardViews().at(1)->cardRect().center();
    QMouseEvent move(QEvent::MouseMove, pointer, view->mapToGlobal(pointer), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &move);
    const QString before = view->cardViews().at(1)->item().payload.asText()->text;
    ASSERT_TRUE(view->cardViews().at(1)->hovering());

    line().pan(1, view->pageSize());
    settle();
    // Whatever card lies under the pointer now shows its badges, and only that one.
    QStringList hovered;
    for (const TolpedView* card : view->cardViews())
        if (card->hovering())
            hovered.append(card->item().payload.asText()->text);
    ASSERT_EQ(hovered.size(), 1);
    EXPECT_NE(hovered.first(), before);
    // Finds the card by its frame alone, independently of the hover flags, so the two answers can
    // be held against each other.
    const TolpedView* under = nullptr;
    for (const TolpedView* card : view->cardViews())
        if (card->cardRect().contains(pointer))
            under = card;
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under->hovering());

    // After the leave event the old pointer position must be forgotten; paging back brings a card
    // under that spot again, and it must not light up.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view.get(), &leave);
    line().pan(-1, view->pageSize());
    settle();
    for (const TolpedView* card : view->cardViews())
        EXPECT_FALSE(card->hovering()) << "a pointer that left hovers nothing";
}

// A still pointer over the cards costs no frames, shown or hidden.
TEST_F(LineViewTest, AStillPointerOverTheCardsSchedulesNoFrames) {
    hangTexts(5);
    makeView(1512);
    settle();
    const QPointF pointer = view->cardViews().at(1)->cardRect().center();
    QMouseEvent move(QEvent::MouseMove, pointer, view->mapToGlobal(pointer), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &move);
    // The hover has its own short fade, so the view may animate until the clock has moved past it.
    settle();
    EXPECT_FALSE(view->isAnimating());
    // Hidden, the line takes a new card, as it does at every copy, and settles at once.
    view->hide();
    hangText(QStringLiteral("copied while hidden"));
    // The clock stands still during this wait, so the new card's arrival cannot simply run out. A
    // hidden view has to stop animating without it.
    QTest::qWait(200);
    EXPECT_FALSE(view->isAnimating()) << "a hidden line under a pointer that never left keeps ticking";
}

// A restored history's pictures are read from their kept thumbnails only for the cards a page
// shows; paging on reads the next page's.
TEST_F(LineViewTest, OnlyThePagesPictureCardsReadTheirThumbnails) {
    const QString folder = AppPaths::dataPath(QStringLiteral("Pictures"));
    QDir().mkpath(folder);
    QList<Attic::Entry> entries;
    for (int i = 0; i < 15; ++i) {
        const QString path = folder + QStringLiteral("/restored-%1.png").arg(i);
        // Each picture has its own height and colour, so the sizes checked later differ from card
        // to card.
        QImage image(QSize(400, 100 + i), QImage::Format_RGB32);
        image.fill(QColor(10 * i, 80, 160));
        ASSERT_TRUE(image.save(path, "PNG"));
        Attic::Entry entry;
        entry.payload = Payload::image(QUrl::fromLocalFile(path));
        entry.origin = Origin(std::nullopt);
        entry.id = QUuid::createUuid();
        entries.append(entry);
    }
    // Written before line() is first called, so the cards come back as restored history and not as
    // freshly hung ones.
    Attic().save(entries);
    ASSERT_EQ(line().items().size(), 15);
    makeView(1920);
    const auto settleThumbnails = [&] {
        // Several rounds, because results delivered by the event loop may lead to further reads. A
        // failed assertion in here leaves the lambda only, and the test goes on.
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(line().waitForThumbnails(10000));
            QCoreApplication::processEvents();
        }
    };
    settleThumbnails();
    const auto shown = [&] {
        QSet<QUuid> ids;
        for (const TolpedView* card : view->cardViews())
            ids.insert(card->item().id);
        return ids;
    };
    // Every card must know its picture's size, but only those in the given set may hold the
    // picture itself.
    const auto expectThumbnailsOnlyFor = [&](const QSet<QUuid>& page) {
        for (const Tolped& card : line().items()) {
            EXPECT_TRUE(card.thumbSize.isValid());
            EXPECT_EQ(bool(card.thumb), page.contains(card.id)) << card.id.toString().toStdString();
        }
    };
    const QSet<QUuid> firstPage = shown();
    ASSERT_EQ(firstPage.size(), 10);
    expectThumbnailsOnlyFor(firstPage);
    // Each card is laid out at its picture's size before its picture is read.
    for (const TolpedView* card : view->cardViews())
        EXPECT_EQ(card->item().thumb->size(), card->item().thumbSize);

    // Asks for far more pages than the two that 15 cards fill at 10 to a page, so the line has to
    // stop at its last one.
    line().pan(10, view->cardViews().size());
    settleThumbnails();
    const QSet<QUuid> lastPage = shown();
    EXPECT_NE(lastPage, firstPage);
    // The plus joins the two sets. Cards seen earlier keep their thumbnails after paging away.
    expectThumbnailsOnlyFor(firstPage + lastPage);
}

// A line put away lets go of its cards' pictures after a while (the view's own timer), and
// draws them again, the same, when it next shows.
TEST_F(LineViewTest, CardPicturesLetGoWhileHiddenAreDrawnAgainTheSame) {
    hangTexts(3);
    hangPicture(QStringLiteral("face.png"), {300, 200}, QColor(30, 120, 200));
    makeView(1000);
    // Both pictures must be taken at rest, or a swing would make them differ for a reason that has
    // nothing to do with letting go.
    settle();
    QImage before(view->size(), QImage::Format_ARGB32_Premultiplied);
    // New images hold arbitrary memory, and leftovers showing through unpainted parts would spoil
    // the comparison.
    before.fill(Qt::transparent);
    view->render(&before);
    for (const TolpedView* card : view->cardViews())
        EXPECT_TRUE(card->keepsPictures());

    view->hide();
    // Called directly, so the test need not wait for the view's own timer to run out.
    view->letGoOfPictures();
    for (const TolpedView* card : view->cardViews())
        EXPECT_FALSE(card->keepsPictures());
    view->show();
    QImage after(view->size(), QImage::Format_ARGB32_Premultiplied);
    after.fill(Qt::transparent);
    // The pictures are made again by drawing, so the frame has to be rendered before the cards can
    // be asked whether they keep them.
    view->render(&after);
    EXPECT_EQ(after, before);
    for (const TolpedView* card : view->cardViews())
        EXPECT_TRUE(card->keepsPictures());
}
