/*
 * Follows cards from restoring to removal and compares the deck in memory, the history on disk and
 * the log of service calls. A dropped card goes through two stages: it leaves the saved history at
 * once and is marked as falling, then leaves the deck when its fall has ended. Tests that expect a
 * smaller deck therefore wait in the event loop, and the live count leaves falling cards out.
 * Restarts are played by saving entries, or by destroying a line, before the next line is built,
 * because the constructor restores the deck.
 */
#include "core/LineTest.h"
#include "platform/StoreWriter.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

class LineLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { resetData(); }

    std::unique_ptr<Line> makeLine() { return std::make_unique<Line>(servicesLoggingTo(log)); }

    // Null tells that the card has left the deck. Look a card up again after each change rather
    // than keeping the pointer, since the list it points into may change.
    const Tolped* card(const Line& line, const QUuid& id) {
        for (const Tolped& c : line.items())
            if (c.id == id)
                return &c;
        return nullptr;
    }

    std::shared_ptr<ServiceLog> log = std::make_shared<ServiceLog>();
};

} // namespace

TEST_F(LineLifecycleTest, ADroppedCardLeavesTheHistoryAtOnceAndTheLineAfterItsFall) {
    auto line = makeLine();
    const QUuid keep = line->hang(Payload::text("keep"), Origin(), true);
    const QUuid gone = line->hang(Payload::text("gone"), Origin(), true);
    // Both cards get a hit rectangle, so the drop can be seen to take away just the one of the
    // falling card.
    line->setHitRects({{gone, QRectF(0, 0, 10, 10)}, {keep, QRectF(10, 0, 10, 10)}});

    line->drop(gone);
    EXPECT_EQ(textsOf(historyFile()), QStringList{"keep"});
    ASSERT_NE(card(*line, gone), nullptr);
    EXPECT_TRUE(card(*line, gone)->falling);
    EXPECT_EQ(line->liveCount(), 1);
    EXPECT_FALSE(line->hitRects().contains(gone));
    EXPECT_TRUE(line->hitRects().contains(keep));

    line->drop(gone); // already falling
    EXPECT_EQ(log->sounds, QStringList{"remove"});

    QTest::qWait(300);
    // After 300 ms the card must still be in the deck; it then gets up to another 1000 ms to
    // leave.
    EXPECT_NE(card(*line, gone), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return card(*line, gone) == nullptr; }, 1000));
    EXPECT_EQ(textsOf(line->items()), QStringList{"keep"});
}

TEST_F(LineLifecycleTest, AFallingCardIsNotTheEqualCardOfANewHang) {
    auto line = makeLine();
    const QUuid old = line->hang(Payload::text("x"), Origin(), true);
    line->drop(old, true);
    const QUuid fresh = line->hang(Payload::text("x"), Origin(), true);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(historyFile().size(), 1);
    EXPECT_EQ(historyFile().first().id, fresh);
}

TEST_F(LineLifecycleTest, DropOfAnUnknownCardDoesNothing) {
    auto line = makeLine();
    line->hang(Payload::text("x"), Origin(), true);
    QSignalSpy changes(line.get(), &Line::itemsChanged);
    line->drop(QUuid::createUuid());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(log->sounds.isEmpty());
}

TEST_F(LineLifecycleTest, ClearTakesDownUnpinnedCardsOneEverySixtyMillisecondsWithOneSound) {
    Attic().save({storedText(QStringLiteral("pinned"), true)});
    auto line = makeLine();
    for (const char* text : {"a", "b", "c"})
        line->hang(Payload::text(text), Origin(), true);

    QList<qint64> fallTimes;
    QElapsedTimer clock;
    clock.start();
    int fallen = 0;
    QObject::connect(line.get(), &Line::itemsChanged, [&] {
        const int now = int(std::count_if(line->items().begin(), line->items().end(),
                                          [](const Tolped& c) { return c.falling; }));
        if (now > fallen)
            fallTimes.append(clock.elapsed());
        // The number of falling cards sinks again as cards leave the deck, so the highest number
        // is kept and a time is noted only when it is passed.
        fallen = std::max(fallen, now);
    });
    line->clear(Line::Deck::clipboard);
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->items().size() == 1; }, 2000));
    EXPECT_EQ(textsOf(line->items()), QStringList{"pinned"});
    EXPECT_EQ(log->sounds, QStringList{"remove"});
    ASSERT_EQ(fallTimes.size(), 3);
    // Counted from the clearing, as the steps are: a busy machine may hold the first one back,
    // never bring a later one forward (beyond the slack of a coarse timer).
    EXPECT_GE(fallTimes[1], 50);
    // The third card follows two steps of 60 ms, so this is 120 ms less the slack.
    EXPECT_GE(fallTimes[2], 100);
    EXPECT_EQ(textsOf(historyFile()), QStringList{"pinned"});
}

TEST_F(LineLifecycleTest, DiscardMissingDropsEveryCardWithAMissingFilePinnedOrNot) {
    const QString here = makePicture(QStringLiteral("here.png"));
    const QString lost = makePicture(QStringLiteral("lost.png"));
    Attic().save({storedPicture(lost, true), storedPicture(here)});
    auto line = makeLine();
    // Removed only after the restore, so the line holds a card whose file then disappears.
    QFile::remove(lost);
    line->hang(Payload::file({QUrl::fromLocalFile(here), QUrl::fromLocalFile(lost)}), Origin(), true);
    line->hang(Payload::text(lost), Origin(), true);
    ASSERT_EQ(line->items().size(), 4);

    line->discardMissing();
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->items().size() == 2; }, 2000));
    // The two cards left must stay. A text that merely holds the lost path does not count as a
    // card with a file, and this further wait would show a late removal.
    QTest::qWait(100);
    ASSERT_EQ(line->items().size(), 2);
    EXPECT_TRUE(line->items()[0].payload.asText());
    EXPECT_EQ(line->items()[1].payload, Payload::image(QUrl::fromLocalFile(here)));
    EXPECT_EQ(log->sounds, QStringList{"remove"});
}

TEST_F(LineLifecycleTest, PruneDropsUnpinnedCardsWhoseFirstFileIsGoneButKeepsPinnedOnes) {
    const QString first = makePicture(QStringLiteral("first.png"));
    const QString second = makePicture(QStringLiteral("second.png"));
    const QString pinned = makePicture(QStringLiteral("pinned.png"));
    Attic().save({storedPicture(pinned, true)});
    auto line = makeLine();
    // The same two files hang in both orders, because pruning looks at the first file of a card:
    // {first, second} falls once first is gone, {second, first} stays. discardMissing, by
    // contrast, also drops a card for a missing file in second place.
    const QUuid firstGone = line->hang(
        Payload::file({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}), Origin(), true);
    const QUuid secondGone = line->hang(
        Payload::file({QUrl::fromLocalFile(second), QUrl::fromLocalFile(first)}), Origin(), true);
    QFile::remove(first);
    QFile::remove(pinned);

    line->prune();
    ASSERT_NE(card(*line, firstGone), nullptr);
    EXPECT_TRUE(card(*line, firstGone)->falling);
    EXPECT_FALSE(card(*line, secondGone)->falling);
    EXPECT_EQ(line->liveCount(), 2);
    EXPECT_TRUE(line->items().last().pinned);
    EXPECT_FALSE(line->items().last().falling);
    EXPECT_TRUE(log->sounds.isEmpty());
}

TEST_F(LineLifecycleTest, TheDeckSurvivesARestartWithPrivateFiles) {
    // The folder must not exist yet, so that the modes checked below are those it gets when it is
    // created.
    ASSERT_FALSE(QFileInfo::exists(AppPaths::dataFolder()));
    QList<Tolped> before;
    {
        auto line = makeLine();
        line->hang(Payload::text("old", true), Origin(QStringLiteral("Term")), true);
        line->hang(Payload::text("formatted"), Origin(), true, false,
                   RichText{QByteArray("{\\rtf1 b}"), std::nullopt});
        const QString picture = makePicture(QStringLiteral("Clipboard 2.png"));
        line->hang(Payload::image(QUrl::fromLocalFile(picture)), Origin(), true);
        log->scans[0].answerCodes({QStringLiteral("https://example.org")});
        log->scans[1].answerText(QStringLiteral("read"));
        before = line->items();
    } // the delayed save never runs: the recognition answers stay unsaved
    // Pending writes must be on disk before the modes are read and the next line restores.
    StoreWriter::shared().flush();
    EXPECT_EQ(modeOf(AppPaths::dataFolder()), 0700);
    EXPECT_EQ(modeOf(Attic().url()), 0600);

    // A new log makes the counts below belong to the second line alone.
    log = std::make_shared<ServiceLog>();
    auto line = makeLine();
    ASSERT_EQ(line->items().size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        EXPECT_EQ(line->items()[i].id, before[i].id);
        EXPECT_EQ(line->items()[i].payload, before[i].payload);
        EXPECT_EQ(line->items()[i].origin, before[i].origin);
        EXPECT_EQ(line->items()[i].rich, before[i].rich);
        EXPECT_FALSE(line->items()[i].flying);
    }
    // Unanswered pictures are scanned again, at utility priority.
    ASSERT_EQ(log->scans.size(), 2);
    EXPECT_FALSE(log->scans[0].urgent);
    EXPECT_FALSE(log->scans[1].urgent);
    EXPECT_EQ(log->registrations, 1);
    EXPECT_EQ(log->lastRegistered.size(), 3);
}

TEST_F(LineLifecycleTest, RestoredCardsWithAnswersAreNotScannedAgain) {
    const QString picture = makePicture(QStringLiteral("Clipboard 3.png"));
    Attic::Entry answered = storedPicture(picture, false);
    // An empty list is an answer as well: the picture counts as scanned without a find and is not
    // scanned again.
    answered.qrcodes = QStringList{};
    answered.ocr = QString();
    Attic::Entry halfAnswered = storedPicture(picture, true);
    halfAnswered.ocr = QStringLiteral("text");
    Attic().save({answered, halfAnswered});
    auto line = makeLine();
    ASSERT_EQ(line->items().size(), 2);
    ASSERT_EQ(log->scans.size(), 1);
    // The second picture has its text but no codes, so the one scan left is for codes.
    EXPECT_TRUE(log->scans[0].qr);
}

TEST_F(LineLifecycleTest, RepeatedIdentifiersInTheHistoryGiveOneCard) {
    Attic::Entry first = storedText(QStringLiteral("first"));
    Attic::Entry twin = storedText(QStringLiteral("twin"));
    // Two entries with different texts share an identifier. The earlier one wins, and the cleaned
    // list is written back, so the file no longer holds the twin.
    twin.id = first.id;
    Attic().save({first, storedText(QStringLiteral("other")), twin});
    auto line = makeLine();
    EXPECT_EQ(textsOf(line->items()), QStringList({"first", "other"}));
    EXPECT_EQ(textsOf(historyFile()), QStringList({"first", "other"}));
}

TEST_F(LineLifecycleTest, AnUnreadableHistoryIsSetAsideAndTheDeckStartsEmpty) {
    QDir().mkpath(AppPaths::dataFolder());
    {
        QFile file(Attic().url());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // This is well-formed JSON, but the entry has a payload and nothing else, which is not
        // enough for a history entry.
        file.write("[{\"payload\":{\"text\":{\"_0\":\"a\"}}}]");
    }
    auto line = makeLine();
    EXPECT_TRUE(line->items().isEmpty());
    // The new hang writes a fresh history, while the unreadable one stays under another name, open
    // to its owner only.
    line->hang(Payload::text("new"), Origin(), true);
    EXPECT_EQ(textsOf(historyFile()), QStringList{"new"});
    const QStringList aside = QDir(AppPaths::dataFolder())
                                  .entryList({QStringLiteral("History.json.corrupt-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(modeOf(AppPaths::dataPath(aside.first())), 0600);
}

TEST_F(LineLifecycleTest, StartUpReadsTheDeckAndTheRopeMarks) {
    const struct {
        const char* deck;
        bool noteOff;
        Line::Deck expected;
    } cases[] = {{"notes", true, Line::Deck::notes},
                 {"clipboard", false, Line::Deck::clipboard},
                 {"Notes", false, Line::Deck::clipboard},
                 {nullptr, false, Line::Deck::clipboard}};
    // The stored deck name has to match exactly, as "Notes" gives the clipboard deck just like an
    // absent key. Data is reset each round so that the absent case finds nothing from the round
    // before.
    for (const auto& c : cases) {
        resetData();
        if (c.deck)
            Defaults::shared().set(QStringLiteral("lineDeck"), QString::fromLatin1(c.deck));
        Defaults::shared().set(QStringLiteral("ropeMark.off.note"), c.noteOff);
        Line line;
        EXPECT_EQ(line.deck(), c.expected) << (c.deck ? c.deck : "absent");
        EXPECT_EQ(line.showsNoteMark(), !c.noteOff);
        EXPECT_TRUE(line.showsPropMark());
    }
}
