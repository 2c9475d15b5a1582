/*
 * Hangs text, file and picture payloads on a line and checks which card results, what is saved and
 * which services are called. Each test starts from reset data, and most lines report their sounds,
 * scans, registrations and closed searches to a shared log that the tests read back. A hang whose
 * payload equals that of an unpinned card moves this card to the front instead of adding one. What
 * a line should restore must be saved before the line is built, since restoring happens in its
 * constructor.
 */
#include "core/LineTest.h"

#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

namespace {

class LineHangTest : public ::testing::Test {
protected:
    void SetUp() override { resetData(); }

    std::unique_ptr<Line> makeLine() { return std::make_unique<Line>(servicesLoggingTo(log)); }

    std::shared_ptr<ServiceLog> log = std::make_shared<ServiceLog>();
};

} // namespace

TEST_F(LineHangTest, HangingAnEqualTextMovesItsCardToTheFront) {
    auto line = makeLine();
    const RichText bold{std::nullopt, QStringLiteral("<b>a</b>")};
    // This hang carries rich text and the later one of the same text does not. A reused card takes
    // over the new rich text, even when there is none, and the new origin, while its identifier
    // and tilt stay.
    const QUuid first = line->hang(Payload::text("a"), Origin(QStringLiteral("Mail")), false,
                                   false, bold);
    const double tilt = line->items().first().tilt;
    line->hang(Payload::text("b"), Origin(QStringLiteral("Mail")));
    const QUuid again = line->hang(Payload::text("a"), Origin(QStringLiteral("Notes")));

    EXPECT_EQ(again, first);
    ASSERT_EQ(textsOf(line->items()), QStringList({"a", "b"}));
    const Tolped& moved = line->items().first();
    EXPECT_EQ(moved.origin.app, QStringLiteral("Notes"));
    EXPECT_FALSE(moved.rich.has_value());
    EXPECT_EQ(moved.tilt, tilt);
    EXPECT_GE(tilt, -2.5);
    EXPECT_LE(tilt, 2.5);
    EXPECT_EQ(textsOf(historyFile()), QStringList({"a", "b"}));
    EXPECT_EQ(historyFile().first().id, first);
    // The reused card counts as a hang of its own, so the third call sounds too.
    EXPECT_EQ(log->sounds, QStringList({"hang", "hang", "hang"}));
    EXPECT_EQ(log->registrations, 4); // once at restore, once per hang
    EXPECT_EQ(log->lastRegistered, line->items());
}

TEST_F(LineHangTest, OnlyEqualPayloadsShareACard) {
    const QUrl a = QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"));
    const QUrl b = QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt"));
    const struct {
        const char* name;
        Payload first;
        Payload second;
        int cards;
    } cases[] = {
        {"same text", Payload::text("x"), Payload::text("x"), 1},
        {"text and code", Payload::text("x"), Payload::text("x", true), 2},
        {"same files in order", Payload::file({a, b}), Payload::file({a, b}), 1},
        {"files in another order", Payload::file({a, b}), Payload::file({b, a}), 2},
        {"text naming a file", Payload::text(a.toString()), Payload::file({a}), 2},
    };
    // Two cards mean unequal payloads: the kind, the code flag and the order of files count, so
    // {a, b} and {b, a} stay apart.
    for (const auto& c : cases) {
        resetData();
        auto line = makeLine();
        line->hang(c.first, Origin(), true);
        line->hang(c.second, Origin(), true);
        EXPECT_EQ(line->items().size(), c.cards) << c.name;
    }
}

TEST_F(LineHangTest, APinnedCardIsNeverTakenAsTheEqualCard) {
    Attic().save({storedText(QStringLiteral("kept"), true)});
    auto line = makeLine();
    const QUuid pinned = line->items().first().id;

    const QUuid fresh = line->hang(Payload::text("kept"), Origin());
    EXPECT_NE(fresh, pinned);
    line->hang(Payload::text("other"), Origin());
    // The search for an equal card passes over the pinned one and finds the unpinned one, so the
    // deck stays at three: kept, other, pinned kept.
    EXPECT_EQ(line->hang(Payload::text("kept"), Origin()), fresh);

    ASSERT_EQ(line->items().size(), 3);
    EXPECT_EQ(line->items()[0].id, fresh);
    EXPECT_EQ(line->items()[2].id, pinned);
    EXPECT_TRUE(line->items()[2].pinned);
    const QList<Attic::Entry> stored = historyFile();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].pinned, false);
    EXPECT_EQ(stored[2].pinned, true);
}

TEST_F(LineHangTest, APictureIsScannedOnceAndUrgently) {
    const QUrl url = QUrl::fromLocalFile(makePicture(QStringLiteral("Clipboard 1.png")));
    auto line = makeLine();
    const QUuid id = line->hang(Payload::image(url), Origin());
    // One picture asks for two scans, one with the qr flag and one without; their order is left
    // open.
    ASSERT_EQ(log->scans.size(), 2);
    for (const auto& scan : log->scans) {
        EXPECT_EQ(scan.url, url);
        EXPECT_TRUE(scan.urgent);
    }
    EXPECT_TRUE(log->scans[0].qr != log->scans[1].qr);

    line->hang(Payload::text("between"), Origin());
    EXPECT_EQ(line->hang(Payload::image(url), Origin()), id);
    EXPECT_EQ(log->scans.size(), 2);
}

TEST_F(LineHangTest, HangingClosesASearchThatHoldsMoreThanWhiteSpace) {
    const struct {
        const char* query;
        int closes;
    } cases[] = {{"", 0}, {"  \n\t", 0}, {" word ", 1}};
    for (const auto& c : cases) {
        // The log is shared by the lines of all rounds, so the count starts again at zero each
        // time.
        log->closedSearches = 0;
        auto line = makeLine();
        line->setQuery(QString::fromUtf8(c.query));
        line->hang(Payload::text(QStringLiteral("q")), Origin(), true);
        EXPECT_EQ(log->closedSearches, c.closes) << c.query;
    }
}

TEST_F(LineHangTest, WithoutASearchWindowHangingEmptiesTheQueryItself) {
    Line line;
    line.setIsSearching(true);
    line.setQuery(QStringLiteral("word"));
    line.hang(Payload::text("x"), Origin(), true);
    EXPECT_EQ(line.query(), QString());
    EXPECT_FALSE(line.isSearching());
}

TEST_F(LineHangTest, HangingCollapsesTheFilterBarAndReturnsToTheFirstPage) {
    auto line = makeLine();
    for (int i = 0; i < 10; ++i)
        line->hang(Payload::text(QString::number(i)), Origin(), true);
    // The pan has to succeed first, or an offset of zero at the end would prove nothing.
    line->pan(5, 3);
    ASSERT_EQ(line->panOffset(), 5);
    int collapsed = 0;
    // Being declared after the counter, the context is destroyed first and cuts the connection
    // while the counter still exists.
    QObject context;
    QObject::connect(line.get(), &Line::filterCollapsed, &context, [&] { ++collapsed; });
    line->hang(Payload::text("new"), Origin(), true);
    EXPECT_EQ(collapsed, 1);
    EXPECT_EQ(line->panOffset(), 0);
}

TEST_F(LineHangTest, QuietAndFlyingHangs) {
    auto line = makeLine();
    // The third argument silences the hang, and the fourth marks the card as flying.
    line->hang(Payload::text("a"), Origin(), true, true);
    EXPECT_TRUE(log->sounds.isEmpty());
    EXPECT_TRUE(line->items().first().flying);
    EXPECT_FALSE(line->items().first().falling);
}
