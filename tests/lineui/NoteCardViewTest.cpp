/*
 * Hangs notes on a line, shows them in a real view and checks the state that the view hands to
 * each card's face. One test feeds player and reminder information through CardServices and the
 * line; the other sends wheel events and looks at both the scroll offset and whether the event was
 * accepted.
 */
#include "LineViewFixture.h"

#include <QApplication>
#include <QWheelEvent>

using namespace quillane;
using namespace quillane::test;

namespace {

// Note cards on a real line view: what their faces are told, and the wheel over them.
class NoteCardViewTest : public LineViewFixture {
protected:
    // Reads the id from the front of the list straight after hanging, so it relies on the newest
    // note standing first.
    QUuid hangNote(const QString& text, std::optional<Note::Recording> recording = std::nullopt) {
        Note note;
        note.text = text;
        note.recording = std::move(recording);
        note.remindAt = QDateTime::currentDateTimeUtc().addSecs(-60);
        line().hang(note);
        return line().notes().first().id;
    }

    // Qt counts 120 to a wheel notch, and negative values scroll down. sendEvent delivers at once,
    // so the answer tells whether the note took the wheel or left it to others.
    bool wheel(QPointF at, int notches) {
        QWheelEvent event(at, view->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.get(), &event);
        return event.isAccepted();
    }
};

TEST_F(NoteCardViewTest, TheFaceFollowsTheRingingThePlayerAndTheReminderWords) {
    const Note::Recording take{QStringLiteral("take.m4a"), 12, QList<int>(20, 40)};
    const QUuid id = hangNote(QStringLiteral("call back"), take);
    makeView(1000);
    // Captured by reference below. Changing it tells the view nothing, so each change is followed
    // by notePlayerChanged().
    std::optional<QString> playing;
    CardServices services;
    services.playingName = [&] { return playing; };
    services.playedBars = [] { return 6; };
    services.reminderCaption = [](const Note&) { return std::optional(QStringLiteral("Next soon")); };
    view->setCardServices(services);

    const TolpedView* card = view->cardView(id);
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->noteState().playingName);
    EXPECT_EQ(card->noteState().reminderCaption, QStringLiteral("Next soon"));

    playing = QStringLiteral("take.m4a");
    view->notePlayerChanged();
    EXPECT_EQ(card->noteState().playingName, QStringLiteral("take.m4a"));
    EXPECT_EQ(card->noteState().playedBars, 6);
    // The service still reports 6 played bars, but they belong to another take, so the card must
    // get 0.
    playing = QStringLiteral("another.m4a");
    view->notePlayerChanged();
    EXPECT_FALSE(card->noteState().playingName) << "another take leaves this strip at rest";
    EXPECT_EQ(card->noteState().playedBars, 0);

    line().noteReminderArrived(id);
    EXPECT_TRUE(view->cardView(id)->noteState().ringing);
    line().acknowledgeReminder(id);
    EXPECT_FALSE(view->cardView(id)->noteState().ringing);
}

TEST_F(NoteCardViewTest, TheWheelScrollsALongNoteAndOtherwiseGoesOn) {
    QString text;
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    const QUuid longID = hangNote(text);
    const QUuid shortID = hangNote(QStringLiteral("short"));
    makeView(1000);
    // The centres are read once and reused for every wheel event, so the cards have to be at rest
    // first.
    settle();
    const QPointF overLong = view->cardView(longID)->cardRect().center();
    const QPointF overShort = view->cardView(shortID)->cardRect().center();

    EXPECT_FALSE(wheel(overShort, -1));
    EXPECT_TRUE(wheel(overLong, -2));
    // Two notches move 32, so one moves 16. Five notches back would overshoot to -48, and the
    // offset stops at 0.
    EXPECT_EQ(view->cardView(longID)->noteState().scroll, 32);
    EXPECT_TRUE(wheel(overLong, 5)) << "at the top the wheel is still the note's";
    EXPECT_EQ(view->cardView(longID)->noteState().scroll, 0);
    EXPECT_FALSE(view->isAnimating()) << "scrolling draws once and sets nothing moving";
}

} // namespace
