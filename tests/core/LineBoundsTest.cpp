/*
 * Checks which clipboard cards a Line takes down by itself: the oldest unpinned ones past a count
 * of 1,000, and those older than the retentionDays default. Each test saves a history through
 * Attic before it calls makeLine(), because the line reads it when built, and then hangs a card or
 * moves the clock and calls applyRetention(). The outcome is read from the line's items, the
 * history file and the picture files, which end up in a trash folder. The line's services share
 * log and clock with the fixture, so a test can look for sounds and move time without waiting.
 */
#include "core/LineTest.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

// A running line: cards hung one after another, a picture folder of real files, and a wall
// clock the test moves.
class LineBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetData();
        // A picture of the same name left here by an earlier test would make the later checks for
        // it in the trash pass by themselves.
        QDir(trashFiles()).removeRecursively();
    }

    std::unique_ptr<Line> makeLine() {
        LineServices services = servicesLoggingTo(log);
        const QString pictures = AppPaths::dataPath(QStringLiteral("Pictures")) + QLatin1Char('/');
        // The slash at the end of the prefix matters: without it a file in a sibling folder such
        // as "Pictures2" would count as one of the line's own.
        services.picturesContain = [pictures](const QString& path) { return path.startsWith(pictures); };
        // Reads the member at each call, so assigning clock later moves the time of a line already
        // built. It captures this, so the line must not outlive the fixture.
        services.now = [this] { return clock; };
        return std::make_unique<Line>(services);
    }

    static QString trashFiles() { return AppPaths::dataHome() + QStringLiteral("/Trash/files"); }

    // Falling cards stay in items() until their fall is over, so the size of the list alone would
    // count cards already taken down.
    static int liveUnpinned(const Line& line) {
        return int(std::count_if(line.items().begin(), line.items().end(),
                                 [](const Tolped& card) { return !card.falling && !card.pinned; }));
    }

    static QStringList liveTexts(const Line& line) {
        QStringList texts;
        for (const Tolped& card : line.items())
            if (!card.falling && card.payload.asText())
                texts.append(card.payload.asText()->text);
        return texts;
    }

    static QDateTime localTime(QDate day, QTime time) { return QDateTime(day, time).toUTC(); }

    std::shared_ptr<ServiceLog> log = std::make_shared<ServiceLog>();
    QDateTime clock = QDateTime::currentDateTimeUtc();
};

} // namespace

TEST_F(LineBoundsTest, HangingPastAThousandUnpinnedTakesTheOldestDownQuietly) {
    const QString oldest = makePicture(QStringLiteral("Clipboard oldest.png"));
    QList<Attic::Entry> stored{storedText(QStringLiteral("pinned"), true)};
    // The list runs newest first: "card 998" follows the pinned card and "card 0" comes just
    // before the picture. The cap must therefore take the picture first, then "card 0", then "card
    // 1".
    for (int i = 998; i >= 0; --i)
        stored.append(storedText(QStringLiteral("card %1").arg(i)));
    stored.append(storedPicture(oldest));  // the 1,000th unpinned card, the oldest
    Attic().save(stored);
    auto line = makeLine();
    ASSERT_EQ(liveUnpinned(*line), 1000);

    line->hang(Payload::text(QStringLiteral("new 1")), Origin(std::nullopt), true);
    EXPECT_EQ(liveUnpinned(*line), 1000);
    EXPECT_TRUE(log->sounds.isEmpty()) << "the oldest card goes quietly";
    EXPECT_FALSE(QFileInfo::exists(oldest)) << "its picture goes with it, as at launch";
    EXPECT_TRUE(QFileInfo::exists(trashFiles() + QStringLiteral("/Clipboard oldest.png")));

    // Each hang makes 1,001 unpinned cards for a moment and costs one old card, here "card 0" and
    // then "card 1".
    line->hang(Payload::text(QStringLiteral("new 2")), Origin(std::nullopt), true);
    line->hang(Payload::text(QStringLiteral("new 3")), Origin(std::nullopt), true);
    EXPECT_EQ(liveUnpinned(*line), 1000);
    const QStringList live = liveTexts(*line);
    EXPECT_TRUE(live.contains(QStringLiteral("pinned")));
    EXPECT_FALSE(live.contains(QStringLiteral("card 0")));
    EXPECT_FALSE(live.contains(QStringLiteral("card 1")));
    EXPECT_TRUE(live.contains(QStringLiteral("card 2")));

    const QList<Attic::Entry> onFile = historyFile();
    EXPECT_EQ(onFile.size(), 1001) << "1,000 unpinned and the pinned one";
    EXPECT_FALSE(textsOf(onFile).contains(QStringLiteral("card 0")));
}

TEST_F(LineBoundsTest, PinnedCardsAreNeverTakenByTheCap) {
    QList<Attic::Entry> stored;
    for (int i = 0; i < 1000; ++i)
        stored.append(storedText(QStringLiteral("card %1").arg(i)));
    // The pinned cards stand at the old end of the list, so a cap that simply took the last entry
    // would take "pinned 4". The one to go is "card 999", the last unpinned card, which leaves
    // 1,000 unpinned and 5 pinned.
    for (int i = 0; i < 5; ++i)
        stored.append(storedText(QStringLiteral("pinned %1").arg(i), true));
    Attic().save(stored);
    auto line = makeLine();
    line->hang(Payload::text(QStringLiteral("new")), Origin(std::nullopt), true);
    const QStringList live = liveTexts(*line);
    EXPECT_EQ(live.size(), 1005);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(live.contains(QStringLiteral("pinned %1").arg(i)));
    EXPECT_FALSE(live.contains(QStringLiteral("card 999")));
}

TEST_F(LineBoundsTest, CardsPastTheRetentionFallWhenTheNextDayBegins) {
    Defaults::shared().set(QStringLiteral("retentionDays"), 14);
    const QDate today = QDate::currentDate();  // what the launch reads the history with
    // One second before local midnight, from which the timer's interval below follows.
    clock = localTime(today, QTime(23, 59, 59));
    const QString picture = makePicture(QStringLiteral("Clipboard old.png"));
    // Retention counts whole local days, not spans of 24 hours: a card from the first moment of
    // this day is almost 15 days old at the clock's time and still stays.
    const QDate lastKept = today.addDays(-14);
    Attic::Entry old = storedPicture(picture, false, localTime(lastKept, QTime(0, 0)));
    Attic::Entry oldPinned = storedText(QStringLiteral("pinned, a year old"), true, localTime(today.addYears(-1), QTime(9, 0)));
    Attic::Entry recent = storedText(QStringLiteral("yesterday"), false, localTime(today.addDays(-1), QTime(9, 0)));
    Attic().save({recent, old, oldPinned});
    auto line = makeLine();
    ASSERT_EQ(line->items().size(), 3) << "on its last day the old card is still kept";

    // The one timer waits for the next local day, a moment late.
    const QTimer& timer = line->historyForTesting().retentionTimer();
    ASSERT_TRUE(timer.isActive());
    EXPECT_TRUE(timer.isSingleShot());
    // One second is left until midnight and the timer adds one more, so it ends at 00:00:01, the
    // time the clock is set to next.
    EXPECT_EQ(timer.interval(), 1000 + 1000);

    clock = localTime(today.addDays(1), QTime(0, 0, 1));
    line->applyRetention();  // what the timer's end runs
    EXPECT_EQ(liveTexts(*line), (QStringList{QStringLiteral("yesterday"), QStringLiteral("pinned, a year old")}));
    EXPECT_TRUE(log->sounds.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(picture));
    EXPECT_TRUE(QFileInfo::exists(trashFiles() + QStringLiteral("/Clipboard old.png")));
    EXPECT_EQ(textsOf(historyFile()), (QStringList{QStringLiteral("yesterday"), QStringLiteral("pinned, a year old")}));
    // At 00:00:01 there are 86,399 seconds to the next midnight; with the added second that makes
    // 86,400,000 ms.
    EXPECT_EQ(timer.interval(), 24 * 3600 * 1000 - 1000 + 1000) << "armed again for the day after";
}

TEST_F(LineBoundsTest, APictureAnotherCardStillShowsStaysWhenItsOldCardFalls) {
    Defaults::shared().set(QStringLiteral("retentionDays"), 7);
    const QString shared = makePicture(QStringLiteral("Clipboard shared.png"));
    // Six days old is inside the seven kept, so the card is there at launch. Three days later it
    // is nine days old and falls, while the pinned card, far older, stays and still needs the same
    // file.
    Attic::Entry old = storedPicture(shared, false, clock.addDays(-6));
    Attic::Entry pinned = storedPicture(shared, true, clock.addDays(-30));
    Attic().save({old, pinned});
    auto line = makeLine();
    clock = clock.addDays(3);  // the machine woke three days later
    line->applyRetention();
    EXPECT_EQ(std::count_if(line->items().begin(), line->items().end(), [](const Tolped& c) { return !c.falling; }), 1);
    EXPECT_TRUE(QFileInfo::exists(shared));
}
