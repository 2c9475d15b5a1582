/*
 * Checks where the pointer tick places cards on the screen and which cards it treats as
 * scrollable, by calling its queries directly rather than running its timer. Each test gives the
 * panel a frame, hangs texts or notes on the line and then asks. The tick is built over the same
 * line and panel that the test changes, so the frame has to be set before the query that depends
 * on it.
 */
#include "app/LinePanel.h"
#include "app/PointerTick.h"
#include "app/ShowHideStateMachine.h"
#include "app/SteadyClock.h"
#include "core/PayloadCard.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"

#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

namespace quillane {
namespace {

// A line with a few cards over a panel of a chosen frame; the tick is never started.
class PointerTickCardFrameTest : public ::testing::Test {
protected:
    // Prepending puts the last text hung at index 0, so an index into the result counts the cards
    // from the left end of the rope.
    QList<QUuid> hangTexts(int count) {
        QList<QUuid> ids;
        for (int i = 0; i < count; ++i)
            ids.prepend(line.hang(Payload::text(QStringLiteral("card %1").arg(i)),
                                  Origin(QStringLiteral("Test")), true));
        return ids; // newest first, as the line shows them
    }

    // Reads the id back from the front of the notes, which relies on the line putting its newest
    // note first.
    QUuid hangNote(const QString& text) {
        Note note;
        note.text = text;
        line.hang(note);
        return line.notes().first().id;
    }

    // An id that is not on the line gives an invalid size, so comparing it with a real card's
    // frame fails.
    QSizeF sizeOf(const QUuid& id) const {
        for (const Tolped& card : line.onLine())
            if (card.id == id)
                return PayloadCard::outerSize(card);
        return {};
    }

    // Before the line restores them: no cards or deck left by an earlier test of this process.
    bool freshFiles = [] {
        // Members are initialised in the order of their declaration, so this one must stay above
        // `line`, whose construction restores what these files hold.
        QFile::remove(AppPaths::dataPath(QStringLiteral("History.json")));
        QFile::remove(AppPaths::dataPath(QStringLiteral("Notes.json")));
        Defaults::shared().remove(QStringLiteral("lineDeck"));
        return true;
    }();
    Line line;
    LinePanel panel{new QWidget()};
    SteadyClock clock;
    ShowHideStateMachine showHide{line, panel, clock, {}};
    PointerTick tick{showHide, line, panel, clock};
};

TEST_F(PointerTickCardFrameTest, CardsHangAcrossTheMiddleAtTheRopesSag) {
    panel.setGeometry(100, 50, 1440, 210);
    const QList<QUuid> ids = hangTexts(3);
    // The centres lie 188 apart around the panel's middle at 720, plus the panel's left edge of
    // 100. The sag follows 4 * 25.92 * t * (1 - t), with t the share of the width: t = 0.5 gives
    // the full 25.92, while 532 / 1440 gives about 24.15, so the outer cards hang a little higher.
    const struct {
        int index;
        double centreX;
        double top;
    } cases[] = {
        // A 1,440 wide panel sags 25.92 in the middle: 14.5 + 25.92 there.
        {0, 100 + 532, 50 + 14.5 + 4 * 25.92 * (532.0 / 1440) * (1 - 532.0 / 1440)},
        {1, 100 + 720, 50 + 40.42},
        {2, 100 + 908, 50 + 14.5 + 4 * 25.92 * (908.0 / 1440) * (1 - 908.0 / 1440)},
    };
    for (const auto& c : cases) {
        const std::optional<QRectF> frame = tick.cardFrame(ids[c.index]);
        ASSERT_TRUE(frame) << c.index;
        EXPECT_NEAR(frame->center().x(), c.centreX, 1e-9) << c.index;
        EXPECT_NEAR(frame->top(), c.top, 1e-9) << c.index;
        EXPECT_EQ(frame->size(), sizeOf(ids[c.index]));
    }
}

TEST_F(PointerTickCardFrameTest, ACardOffThePageShowingHasNoFrame) {
    panel.setGeometry(0, 0, 300, 210);
    // Both cards are on the line but only one fits on the page, so ids[1] tests a known card that
    // is not showing, and the random id one that the line has never held.
    const QList<QUuid> ids = hangTexts(2);
    ASSERT_EQ(tick.pagerRoom(), 1);
    const std::optional<QRectF> first = tick.cardFrame(ids[0]);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->center().x(), 150, 1e-9);
    EXPECT_NEAR(first->top(), 14.5 + 5.4, 1e-9) << "a narrow panel sags 1.8 % of its width";
    EXPECT_FALSE(tick.cardFrame(ids[1]));
    EXPECT_FALSE(tick.cardFrame(QUuid::createUuid()));
}

TEST_F(PointerTickCardFrameTest, OnlyANoteTallerThanItsCardScrollsUnderThePointer) {
    panel.setGeometry(0, 0, 1440, 344);
    QStringList rows;
    for (int i = 0; i < 40; ++i)
        rows << QStringLiteral("- [ ] row %1").arg(i);
    const QUuid tall = hangNote(rows.join(QLatin1Char('\n')));
    const QUuid shortNote = hangNote(QStringLiteral("milk"));
    ASSERT_EQ(line.deck(), Line::Deck::notes);
    // The rectangles are set by hand, and with the panel at 0, 0 they match screen coordinates.
    // Around the tall note's left edge at 100, x = 97 is 3 outside and still counts, while x = 95
    // is 5 outside and does not.
    line.setHitRects({{tall, QRectF(100, 20, 220, 236)},
                      {shortNote, QRectF(400, 20, 220, 100)},
                      {QUuid::createUuid(), QRectF(700, 20, 220, 100)}});

    EXPECT_TRUE(tick.pointerOnScrollableCard(QPoint(200, 100)));
    EXPECT_TRUE(tick.pointerOnScrollableCard(QPoint(97, 100))) << "within 4 of the card";
    EXPECT_FALSE(tick.pointerOnScrollableCard(QPoint(95, 100)));
    EXPECT_FALSE(tick.pointerOnScrollableCard(QPoint(500, 60)));
    EXPECT_FALSE(tick.pointerOnScrollableCard(QPoint(800, 60))) << "no card of the showing deck";
}

} // namespace
} // namespace quillane
