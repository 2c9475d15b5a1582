/*
 * Feeds press, move, release and wheel calls straight into a GrabView and checks what comes out:
 * the services asked for, the changes to a real Line, and the view's own scroll state. In the
 * fixture a test hangs a card, then wires the view to it, and only then picks a spot, because
 * wiring looks the card up by id and the spots are worked out from the size the view has by then.
 * The recording services and the tests share one Asked record. The two geometry tests need no
 * line: they fill a bare GrabView by hand and listen to its callbacks.
 */
#include "LineViewFixture.h"

#include "core/NoteCardLayout.h"
#include "core/QuillaneLog.h"
#include "lineui/GrabArea.h"
#include "lineui/GrabView.h"
#include "platform/StoreWriter.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// What the line and the services beside it were asked to do.
struct Asked {
    int copies = 0;
    int pastes = 0;
    int questions = 0;
    int removeSounds = 0;
    QList<QUuid> edited;
    QList<QUuid> zoomed;
    QList<double> seeks;
    int toggles = 0;
};

LineServices recordingServices(const std::shared_ptr<Asked>& asked) {
    LineServices services;
    services.copyToPasteboard = [asked](const Payload&, const std::optional<RichText>&, bool) {
        ++asked->copies;
        return true;
    };
    services.pasteIntoFront = [asked](const Payload&, const std::optional<RichText>&) {
        ++asked->pastes;
        return true;
    };
    // Counts the question and returns false. A double click that asked at both presses would show
    // up as a total of 2.
    services.confirm = [asked](const LineServices::Question&) {
        ++asked->questions;
        return false;
    };
    services.playSound = [asked](const QString& event, const QString&, double) {
        if (event == QLatin1String("remove"))
            ++asked->removeSounds;
        return true;
    };
    return services;
}

// The card and note lambdas keep only ids, so what a test reads later does not depend on a card
// reference still being valid.
CardServices recordingCardServices(const std::shared_ptr<Asked>& asked) {
    CardServices services;
    services.editNote = [asked](const Tolped& card) { asked->edited.append(card.id); };
    services.toggleZoom = [asked](const QUuid& id, QPointF) { asked->zoomed.append(id); };
    services.toggleRecording = [asked](const Note::Recording&) { ++asked->toggles; };
    services.seekRecording = [asked](const Note::Recording&, double f) { asked->seeks.append(f); };
    return services;
}

enum class Kind { text, pinnedText, note };
enum class Spot { body, zoomCorner, removeCorner };

// A press and release at a spot; `hold` keeps the button down past the long press.
struct Click {
    Spot spot;
    // Goes to both the press and the release. A double click is therefore two entries, the first
    // with 1 and the second with 2, not a single entry with 2.
    int count;
    bool hold = false;
};

// A card on a real line with its pointer layer wired as the line view wires it.
class CardPointerTest : public ::testing::Test {
protected:
    // The record comes first because both sets of services capture it, and the line comes before
    // the area because the area is built on it. The table test also calls this by hand to start
    // each case afresh.
    void SetUp() override {
        asked = std::make_shared<Asked>();
        cardServices = recordingCardServices(asked);
        line = std::make_unique<Line>(recordingServices(asked));
        area = std::make_unique<GrabArea>(*line, cardServices);
    }

    // A due reminder lets the note ring.
    QUuid hang(Kind kind, bool dueReminder = false) {
        if (kind == Kind::note) {
            Note note;
            note.text = QStringLiteral("Errands\n- [ ] milk\n- [ ] bread");
            // One hour in the past, so the reminder is already due when the note is hung.
            if (dueReminder)
                note.remindAt = QDateTime::currentDateTimeUtc().addSecs(-3600);
            line->hang(note);
            // The id is read back from the front of the notes, so this relies on the note just
            // hung being the first one.
            return line->notes().first().id;
        }
        line->setDeck(Line::Deck::clipboard);
        const QUuid id = line->hang(Payload::text(QStringLiteral("hello")), Origin(QStringLiteral("Editor")), true);
        if (kind == Kind::pinnedText)
            line->setPinned(id, true);
        return id;
    }

    // Looks through both decks, so callers need not know which kind of card an id belongs to. The
    // reference points into the line's own list and holds only until that list changes; look the
    // card up again after a rewrite. An unknown id throws, as there is no card to refer to.
    const Tolped& card(const QUuid& id) {
        for (const QList<Tolped>* deck : {&line->items(), &line->notes()}) {
            for (const Tolped& each : *deck)
                if (each.id == id)
                    return each;
        }
        throw std::runtime_error("no such card");
    }

    // Hands the view the card as it is now, along with the current scroll. The callback writes
    // each reported offset back to `scroll`, so the next wiring continues from there. Call it
    // again after rewriting a card to bring the view up to date.
    void wire(const QUuid& id) {
        area->configure(view, card(id), scroll, [this](double y) { scroll = y; });
    }

    // Needs a wired view, as it measures from `cardSize`. The corners lie 5 points in from the top
    // edge, remove on the left and zoom on the right; the body spot is centred, 12 points above
    // the bottom.
    QPointF spot(Spot where) const {
        switch (where) {
        case Spot::zoomCorner:
            return {view.cardSize.width() - 5, 5};
        case Spot::removeCorner:
            return {5, 5};
        case Spot::body:
            break;
        }
        return {view.cardSize.width() / 2, view.cardSize.height() - 12};
    }

    void perform(const Click& click) {
        const QPointF at = spot(click.spot);
        view.mouseDown(at, at, click.count);
        // The wait runs the event loop with the button still down, which lets the long press timer
        // fire; a plain sleep would not. The extra 150 ms leaves room for a timer that fires late.
        if (click.hold)
            QTest::qWait(GrabView::longPressMs + 150);
        view.mouseUp(click.count);
    }

    std::shared_ptr<Asked> asked;
    CardServices cardServices;
    std::unique_ptr<Line> line;
    // Declared after `line`, so it is destroyed before the line it was built on.
    std::unique_ptr<GrabArea> area;
    GrabView view;
    double scroll = 0;
};

// The counts are totals after all of a case's clicks, not per click.
struct ClickCase {
    const char* name;
    Kind kind;
    QList<Click> clicks;
    int copies;
    int pastes;
    int questions;   // asked before taking a pinned card down
    int edits;       // note editor opened
    int zooms;
};

TEST_F(CardPointerTest, ClicksTurnIntoTheLinesActions) {
    // The five numbers ending a row are copies, pastes, questions, edits and zooms. In "double
    // click copies then pastes", the first click alone would give 1, 0, as the first row shows, so
    // the second click adds the paste and no second copy: 1, 1. The third click row has the same
    // totals, so that click adds nothing.
    const ClickCase cases[] = {
        {"single click copies a text", Kind::text, {{Spot::body, 1}}, 1, 0, 0, 0, 0},
        {"single click copies no note", Kind::note, {{Spot::body, 1}}, 0, 0, 0, 0, 0},
        {"double click copies then pastes", Kind::text, {{Spot::body, 1}, {Spot::body, 2}}, 1, 1, 0, 0, 0},
        {"double click pastes a note", Kind::note, {{Spot::body, 1}, {Spot::body, 2}}, 0, 1, 0, 0, 0},
        {"third click copies nothing", Kind::text, {{Spot::body, 1}, {Spot::body, 2}, {Spot::body, 3}}, 1, 1, 0, 0, 0},
        {"long press copies a text", Kind::text, {{Spot::body, 1, true}}, 1, 0, 0, 0, 0},
        {"long press opens a note", Kind::note, {{Spot::body, 1, true}}, 0, 0, 0, 1, 0},
        {"zoom corner zooms a text", Kind::text, {{Spot::zoomCorner, 1}}, 0, 0, 0, 0, 1},
        {"zoom corner opens a note", Kind::note, {{Spot::zoomCorner, 1}}, 0, 0, 0, 1, 0},
        {"double click on zoom corner zooms once", Kind::text, {{Spot::zoomCorner, 1}, {Spot::zoomCorner, 2}},
         0, 0, 0, 0, 1},
        {"double click on remove corner asks once", Kind::pinnedText,
         {{Spot::removeCorner, 1}, {Spot::removeCorner, 2}}, 0, 0, 1, 0, 0},
        {"a corner never copies or pastes", Kind::text, {{Spot::removeCorner, 2}}, 0, 0, 0, 0, 0},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework sets up once per test, not per row, so this gives each row zeroed
        // counts and a new line. The view stays the same object and is wired again to the new
        // card.
        SetUp();
        const QUuid id = hang(c.kind);
        wire(id);
        for (const Click& click : c.clicks)
            perform(click);
        EXPECT_EQ(asked->copies, c.copies);
        EXPECT_EQ(asked->pastes, c.pastes);
        EXPECT_EQ(asked->questions, c.questions);
        EXPECT_EQ(asked->edited.size(), c.edits);
        EXPECT_EQ(asked->zoomed.size(), c.zooms);
        EXPECT_FALSE(line->pressedID()) << "the press is over";
    }
}

TEST_F(CardPointerTest, ThePressedCardIsPublishedUntilTheLongPressFires) {
    const QUuid id = hang(Kind::text);
    wire(id);
    const QPointF body = spot(Spot::body);
    view.mouseDown(body, body, 1);
    EXPECT_EQ(line->pressedID(), id);
    QTest::qWait(GrabView::longPressMs + 150);
    EXPECT_FALSE(line->pressedID());
    // Moving after the long press starts no drag, and the release copies nothing more.
    int drags = 0;
    // Set after wiring, so this counter is the handler in force during the move.
    view.onDragBegin = [&](QPointF) { ++drags; };
    // Thirty points is far beyond the drag threshold, so only the long press that already fired
    // can explain a count of 0.
    view.mouseDragged(body + QPointF(30, 0), body + QPointF(30, 0));
    view.mouseUp(1);
    EXPECT_EQ(drags, 0);
    EXPECT_EQ(asked->copies, 1) << "the long press on a text copied it once";
}

TEST_F(CardPointerTest, MovingMoreThanFourPointsTurnsThePressIntoADragThatCopiesNothing) {
    const QUuid id = hang(Kind::text);
    wire(id);
    int drags = 0;
    view.onDragBegin = [&](QPointF) { ++drags; };
    const QPointF body = spot(Spot::body);
    view.mouseDown(body, body, 1);
    // Both moves are measured from the press. This one is √(9 + 4) ≈ 3.6 points and stays a press;
    // the next is √(16 + 4) ≈ 4.5 and becomes a drag. The pair pins straight-line distance: adding
    // the two offsets would give 5 here, and taking the larger would give just 4 for the next.
    view.mouseDragged(body + QPointF(3, 2), body + QPointF(3, 2));
    EXPECT_EQ(drags, 0);
    view.mouseDragged(body + QPointF(4, 2), body + QPointF(4, 2));
    EXPECT_EQ(drags, 1);
    EXPECT_FALSE(line->pressedID());
    view.mouseUp(1);
    // Outlasts the long press after the release, so a timer the drag had failed to stop would show
    // up as a copy.
    QTest::qWait(GrabView::longPressMs + 100);
    EXPECT_EQ(asked->copies, 0);
}

TEST_F(CardPointerTest, ATickBoxTogglesItsRowOnEveryClickAndRewritesTheNotes) {
    const QUuid id = hang(Kind::note);
    wire(id);
    // Row 0 is the "Errands" title, so row 1 is the milk item. The box centre serves directly as a
    // point in the view, which works with the note unscrolled.
    const NoteCardLayout::Row row = NoteCardLayout::arrange(line->notes().first().payload.asNote()->note).rows[1];
    ASSERT_TRUE(row.box);
    const QPointF box = row.box->center();
    view.mouseDown(box, box, 1);
    view.mouseUp(1);
    EXPECT_EQ(line->notes().first().payload.asNote()->note.text, QStringLiteral("Errands\n- [x] milk\n- [ ] bread"));

    StoreWriter::shared().flush(); // what the line handed the writer is on disk
    QFile stored(AppPaths::dataPath(QStringLiteral("Notes.json")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll().contains("- [x] milk")) << "the tick is stored";

    view.mouseDown(box, box, 2);  // the second click of a fast pair ticks it back
    view.mouseUp(2);
    EXPECT_EQ(line->notes().first().payload.asNote()->note.text, QStringLiteral("Errands\n- [ ] milk\n- [ ] bread"));
    // A second click on a note's body pastes it, as the table above shows; on a tick box it must
    // not.
    EXPECT_EQ(asked->pastes, 0);
}

TEST_F(CardPointerTest, TheReminderAnswerIsLiveOnlyWhileTheNoteRings) {
    const QUuid id = hang(Kind::note, true);
    wire(id);
    const QPointF answer(150, view.paperHeight - 20);
    // The view is not wired again when the ringing starts or stops, so the same wiring has to
    // treat this spot differently in the two halves of the test.
    line->noteReminderArrived(id);
    ASSERT_TRUE(line->ringingNoteIDs().contains(id));
    view.mouseDown(answer, answer, 1);
    view.mouseUp(1);
    EXPECT_FALSE(line->ringingNoteIDs().contains(id));
    EXPECT_FALSE(line->pressedID());
    // Not ringing, the same spot is an ordinary press on the note.
    view.mouseDown(answer, answer, 1);
    EXPECT_EQ(line->pressedID(), id);
    view.mouseUp(1);
}

TEST(GrabViewGeometryTest, TheRecordingTrackSeeksByItsFractionAndTheRestOfTheStripPlays) {
    GrabView view;
    view.cardSize = {218, 120};
    view.paperHeight = 112;
    view.hasRecording = true;
    QList<double> seeks;
    int plays = 0;
    view.onSeekRecording = [&](double f) { seeks.append(f); };
    view.onPlayRecording = [&] { ++plays; };
    const double stripY = 112 - 42;
    // The fraction is (x - 34) / 130, held between 0 and 1: 99 gives 65 / 130 = 0.5, and 164 gives
    // 1. The points 30 and 200 still seek although they lie outside that span, and take the nearer
    // end's value. At 20 and 201 the press plays instead.
    const struct {
        double x;
        std::optional<double> seek;  // nothing: plays
    } cases[] = {{20, std::nullopt}, {30, 0.0}, {34, 0.0}, {99, 0.5}, {164, 1.0}, {200, 1.0}, {201, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        seeks.clear();
        plays = 0;
        view.mouseDown({c.x, stripY}, {c.x, stripY}, 1);
        view.mouseUp(1);
        if (c.seek) {
            ASSERT_EQ(seeks.size(), 1);
            EXPECT_DOUBLE_EQ(seeks.first(), *c.seek);
            EXPECT_EQ(plays, 0);
        } else {
            EXPECT_TRUE(seeks.isEmpty());
            EXPECT_EQ(plays, 1);
        }
    }
    // A press in the track scrubs as it moves, even off the strip; a second click does nothing.
    seeks.clear();
    // The press at 34 reports 0.0 and the move to 164 reports 1.0, so two seeks are expected and
    // the release adds none.
    view.mouseDown({34, stripY}, {34, stripY}, 1);
    view.mouseDragged({164, 5}, {164, 5});
    view.mouseUp(1);
    EXPECT_EQ(seeks, (QList<double>{0.0, 1.0}));
    plays = 0;
    view.mouseDown({20, stripY}, {20, stripY}, 2);
    view.mouseUp(2);
    EXPECT_EQ(plays, 0);
}

TEST(GrabViewGeometryTest, TheWheelScrollsALongNoteWithinItsEndsAndPassesOtherwise) {
    GrabView view;
    QList<double> reported;
    view.onNoteScroll = [&](double y) { reported.append(y); };
    EXPECT_FALSE(view.scrollWheel(-10)) << "a note that fits passes the wheel on";
    view.noteScrollMax = 40;
    // A negative delta raises the offset, which stays within 0 to 40. From 0, -16 gives 16; -100
    // would give 116 and stops at 40; another -16 changes nothing and reports nothing. Then 10
    // gives 30, 100 would give -70 and stops at 0, and 5 again reports nothing. The wheel is taken
    // even at an end.
    const struct {
        double delta;
        double offset;
        bool reports;
    } steps[] = {{-16, 16, true}, {-100, 40, true}, {-16, 40, false}, {10, 30, true}, {100, 0, true}, {5, 0, false}};
    for (const auto& step : steps) {
        reported.clear();
        EXPECT_TRUE(view.scrollWheel(step.delta));
        EXPECT_EQ(view.noteScrollOffset, step.offset);
        EXPECT_EQ(reported.size(), step.reports ? 1 : 0);
    }
}

TEST_F(CardPointerTest, ANoteThatShrinksHasItsScrollLimitedOnTheNextUpdate) {
    Note note;
    for (int i = 0; i < 30; ++i)
        note.text += QStringLiteral("line %1\n").arg(i);
    line->hang(note);
    const QUuid id = line->notes().first().id;
    // Far more than thirty lines can scroll, so wiring has to bring it down to the maximum.
    scroll = 1000;
    wire(id);
    EXPECT_GT(view.noteScrollMax, 0);
    EXPECT_EQ(view.noteScrollOffset, view.noteScrollMax);
    Note shorter;
    shorter.text = QStringLiteral("one line");
    line->rewrite(id, shorter);
    wire(id);
    EXPECT_EQ(view.noteScrollMax, 0);
    EXPECT_EQ(view.noteScrollOffset, 0);
}

TEST_F(CardPointerTest, TheZoomPreviewOpensUnderTheCard) {
    const QUuid id = hang(Kind::text);
    EXPECT_EQ(GrabArea::zoomAnchor(*line, id), QPointF(0, 0)) << "no frame, no anchor";
    line->setPanelFrame(QRectF(100, 30, 1200, 210));
    line->setHitRects({{id, QRectF(300, 40, 158, 112)}});
    // The anchor is the middle of the card's bottom edge, moved by the panel's origin: 300 + 158 /
    // 2 = 379 across and 40 + 112 = 152 down, giving (479, 182).
    EXPECT_EQ(GrabArea::zoomAnchor(*line, id), QPointF(100 + 379, 30 + 152));
}

TEST_F(CardPointerTest, ADoubleClickAndAnAcknowledgementAreLogged) {
    const QUuid id = hang(Kind::note, true);
    wire(id);
    line->noteReminderArrived(id);
    ASSERT_TRUE(line->ringingNoteIDs().contains(id));
    const QPointF body = spot(Spot::body);
    // Answers the reminder first, which ends the ringing, so the presses that follow are ordinary
    // clicks.
    view.mouseDown(QPointF(150, view.paperHeight - 20), {}, 1);
    view.mouseUp(1);
    view.mouseDown(QPointF(60, 60), body, 1);
    view.mouseUp(1);
    view.mouseDown(QPointF(60, 60), body, 2);
    view.mouseUp(2);
    QuillaneLog::flush();
    const QString text = QuillaneLog::allText();
    // The expected lines carry the id in upper case without braces. Matching on it keeps entries
    // about other cards from satisfying the checks.
    const QString upper = id.toString(QUuid::WithoutBraces).toUpper();
    EXPECT_TRUE(text.contains(QStringLiteral("Reminder acknowledged: ") + upper)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Card double click: note ") + upper)) << text.toStdString();
}

} // namespace
