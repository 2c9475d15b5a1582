// Narrowing the decks: the kind filter, pinned-only, the date range and the search on the
// clipboard deck, tints and recordings on the notes deck, and the choices kept across launches.
#include "core/LineTest.h"
#include "core/LineFilters.h"
#include "core/NoteStore.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <ctime>

using namespace quillane;
using namespace quillane::test;

namespace {

Note noteSaying(const QString& text) {
    Note note;
    note.text = text;
    return note;
}

// Gives a New York wall time in March 2026 as UTC, so it depends on SetUp having set the zone
// first. Midnight on the 6th is 05:00 UTC, but midnight on the 9th, after the clocks change, is
// 04:00 UTC.
QDateTime local(int day, int hour, int minute, int second, int msec = 0) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second, msec)).toUTC();
}

// A clipboard deck of every kind, hung on 6–8 March 2026 in New York (8 March is the
// 23-hour day on which clocks go forward).
class LineFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The zone must be set before the first time is worked out and the line is built;
        // otherwise the day limits, and the 23-hour day, would depend on the machine. tzset()
        // makes the C library read the variable again.
        qputenv("TZ", "America/New_York");
        tzset();
        resetData();
        line = std::make_unique<Line>(servicesLoggingTo(log));
        hangDeck();
    }

    // Several times lie right on the edge of a day. 00:00:00 belongs to the day it starts and
    // 23:59:59 is the last moment a date range takes in, so "code link" and "dessert", a fraction
    // of a second later, fall outside a range that ends on their own day.
    void hangDeck() {
        add("plain", Payload::text("Plain words"), local(6, 0, 0, 0));
        add("link", Payload::text("https://www.Exämple.org/Path"), local(6, 12, 0, 0));
        // With true as the second argument an address counts as text for the kind filters, not as
        // a link. The leading space in "spaced link" has the same effect.
        add("code link", Payload::text("https://example.org", true), local(6, 23, 59, 59, 999));
        add("colour", Payload::text("#ff8800"), local(7, 0, 0, 0));
        add("spaced link", Payload::text(" https://spaced.org"), local(7, 9, 30, 0));
        add("picture", Payload::image(QUrl::fromLocalFile("/nowhere/Screenshot Café.png")),
            local(7, 18, 0, 0));
        add("files", Payload::file({QUrl::fromLocalFile("/docs/Ünïcode report.pdf"),
                                    QUrl::fromLocalFile("/docs/b.txt")}),
            local(8, 0, 0, 0));
        // A file payload with an empty list belongs to no kind, so this card shows under the
        // filter for all and under none of the others.
        add("no files", Payload::file({}), local(8, 23, 59, 59));
        add("dessert", Payload::text("Crème BRÛLÉE"), local(8, 23, 59, 59, 500));
        line->setPinned(ids["dessert"], true);
        line->setPinned(ids["colour"], true);
        // The picture's recognition answers.
        for (const ServiceLog::Scan& scan : log->scans) {
            // Recognition answers through callbacks kept in the log, so the picture has no codes
            // or text to search until they are called here. The searches for "homenet" and "resume
            // of the meeting" depend on these two answers.
            if (scan.qr)
                scan.answerCodes({QStringLiteral("WIFI:S:HomeNet;T:WPA;;")});
            else
                scan.answerText(QStringLiteral("Résumé of the Meeting"));
        }
    }

    // The time goes in through the Origin, which dates the card in March 2026 instead of at the
    // moment of the test. Both maps are filled: ids to act on a card by name, names to turn
    // results back into names.
    void add(const QString& name, const Payload& payload, const QDateTime& at) {
        const QUuid id = line->hang(payload, Origin(QStringLiteral("Editor"), at), true);
        ids[name] = id;
        names[id] = name;
    }

    // Names of the matching cards, oldest first (the order they were hung in).
    QStringList matchingNames() const {
        // matching() runs newest first, so prepending turns the order round. A card not hung
        // through add() would appear as an empty string and fail the comparison.
        QStringList list;
        for (const Tolped& card : line->matching())
            list.prepend(names.value(card.id));
        return list;
    }

    std::shared_ptr<ServiceLog> log = std::make_shared<ServiceLog>();
    std::unique_ptr<Line> line;
    QHash<QString, QUuid> ids;
    QHash<QUuid, QString> names;
};

} // namespace

TEST_F(LineFilterTest, EachKindFilterShowsItsOwnKindOnly) {
    // The five kinds hold eight of the nine cards between them, and no card is in two. Whole lists
    // are compared, so a card that slips into a second kind fails the test as surely as a missing
    // one.
    const struct {
        Line::Filter filter;
        QStringList shown;
    } cases[] = {
        {Line::Filter::all, {"plain", "link", "code link", "colour", "spaced link", "picture",
                             "files", "no files", "dessert"}},
        {Line::Filter::text, {"plain", "code link", "spaced link", "dessert"}},
        {Line::Filter::link, {"link"}},
        {Line::Filter::colour, {"colour"}},
        {Line::Filter::image, {"picture"}},
        {Line::Filter::file, {"files"}},
    };
    for (const auto& c : cases) {
        line->setShowing(c.filter);
        EXPECT_EQ(matchingNames(), c.shown) << Line::rawValue(c.filter).toStdString();
    }
}

TEST_F(LineFilterTest, NotesPassOnlyTheFilterForAll) {
    // The note's text is a plain address, which as a text payload would pass the link filter.
    // Being a note decides before its content does.
    const Payload note = Payload::note(noteSaying(QStringLiteral("https://example.org")));
    for (Line::Filter filter : {Line::Filter::text, Line::Filter::link, Line::Filter::colour,
                                Line::Filter::image, Line::Filter::file})
        EXPECT_FALSE(Line::accepts(filter, note)) << Line::rawValue(filter).toStdString();
    EXPECT_TRUE(Line::accepts(Line::Filter::all, note));
}

TEST_F(LineFilterTest, FiltersCombine) {
    // A card must pass every filter that is set. "colour" and "dessert" are pinned, for example,
    // but adding the text filter leaves only "dessert".
    const struct {
        const char* name;
        Line::Filter filter;
        bool pinnedOnly;
        // No value means no date filter. A range widens its two moments to whole local days and
        // accepts them in either order: 08:00 to 09:00 on the 6th covers that day from 00:00:00 to
        // 23:59:59, which takes in "plain" and "link" but not "code link" at 23:59:59.999.
        std::optional<DateRange> range;
        // White space around the words is dropped, so " brulee " finds "dessert". With a range
        // ending on the 8th it finds nothing, since that card hangs half a second past the range's
        // end; a range ending on the 9th lets it in.
        const char* query;
        QStringList shown;
    } cases[] = {
        {"pinned", Line::Filter::all, true, {}, "", {"colour", "dessert"}},
        {"pinned text", Line::Filter::text, true, {}, "", {"dessert"}},
        {"first day", Line::Filter::all, false, DateRange(local(6, 8, 0, 0), local(6, 9, 0, 0)), "",
         {"plain", "link"}},
        {"last day", Line::Filter::all, false, DateRange(local(8, 12, 0, 0), local(8, 12, 0, 0)), "",
         {"files", "no files"}},
        {"two days, either order", Line::Filter::all, false,
         DateRange(local(8, 1, 0, 0), local(7, 23, 0, 0)), "",
         {"colour", "spaced link", "picture", "files", "no files"}},
        {"text on the first day", Line::Filter::text, false,
         DateRange(local(6, 1, 0, 0), local(6, 1, 0, 0)), "", {"plain"}},
        {"search within pinned", Line::Filter::all, true, {}, "creme", {"dessert"}},
        {"search across kinds", Line::Filter::all, false, {}, "example",
         {"link", "code link"}},
        {"search and kind", Line::Filter::link, false, {}, "example", {"link"}},
        {"search outside the range", Line::Filter::all, false,
         DateRange(local(8, 0, 0, 0), local(8, 0, 0, 0)), "example", {}},
        {"every filter", Line::Filter::text, true, DateRange(local(8, 0, 0, 0), local(9, 0, 0, 0)),
         " brulee ", {"dessert"}},
        {"every filter, a day short", Line::Filter::text, true,
         DateRange(local(7, 0, 0, 0), local(8, 0, 0, 0)), " brulee ", {}},
    };
    // Each case sets all four filters, so nothing is carried over from the case before.
    for (const auto& c : cases) {
        line->setShowing(c.filter);
        line->setShowingPinned(c.pinnedOnly);
        line->setDateRange(c.range);
        line->setQuery(QString::fromUtf8(c.query));
        EXPECT_EQ(matchingNames(), c.shown) << c.name;
    }
}

TEST_F(LineFilterTest, SearchFoldsCaseAndAccentsOverEveryPartOfACard) {
    // Query and card are both folded, so the accent or capital may be on either side: "CRÈME"
    // finds "Crème", and "exämple" finds "example.org". A match may start anywhere within one of
    // the card's strings. Paths are searched in readable form, not percent-encoded, or "unicode
    // REPORT" would miss the file with a space in its name.
    const struct {
        const char* query;
        QStringList shown;
    } cases[] = {
        {"CRÈME", {"dessert"}},
        {"brulee", {"dessert"}},
        {"exämple", {"link", "code link"}},
        {"www.exa", {"link"}},             // the whole text and the link's host
        {"EXAMPLE.ORG/path", {"link"}},
        {"cafe.png", {"picture"}},         // the picture's path
        {"unicode REPORT", {"files"}},     // a file's path
        {"homenet", {"picture"}},          // its QR payload
        {"resume of the meeting", {"picture"}}, // its recognised text
        {"editor", {"plain", "link", "code link", "colour", "spaced link", "picture", "files",
                    "no files", "dessert"}}, // the application copied from
        {"nothing like it", {}},
        {" \n\t", {"plain", "link", "code link", "colour", "spaced link", "picture", "files",
                   "no files", "dessert"}}, // white space searches nothing
    };
    for (const auto& c : cases) {
        line->setQuery(QString::fromUtf8(c.query));
        EXPECT_EQ(matchingNames(), c.shown) << c.query;
    }
}

TEST_F(LineFilterTest, ALinkIsFoundByItsHostToo) {
    // "%62" is the percent code for "b". The card's text keeps the code as typed, while the host
    // taken from the parsed address has it decoded, so a search of the text alone would find
    // nothing.
    add("encoded", Payload::text("https://%62ooks.example/shelf"), local(8, 1, 0, 0));
    line->setQuery(QStringLiteral("BOOKS.example"));
    EXPECT_EQ(matchingNames(), QStringList{"encoded"}) << "only the host reads \"books\"";
}

TEST_F(LineFilterTest, ADateRangeEndsOneSecondBeforeMidnight) {
    // The same moment given twice still makes a full day, not an empty range.
    const DateRange lastDay(local(8, 10, 0, 0), local(8, 10, 0, 0));
    EXPECT_EQ(lastDay.from(), local(8, 0, 0, 0));
    EXPECT_EQ(lastDay.until(), local(8, 23, 59, 59));
    // The day starts at 05:00 UTC and its last second is 03:59:59 UTC on the 9th, which is 82,799
    // seconds later. Adding a fixed 24 hours to the start would run an hour into the next day.
    EXPECT_EQ(lastDay.from().secsTo(lastDay.until()), 23 * 3600 - 1) << "a 23-hour day";

    line->setDateRange(lastDay);
    // "no files" at 23:59:59 is inside; "dessert" at 23:59:59.5 is not.
    EXPECT_EQ(matchingNames(), QStringList({"files", "no files"}));

    line->setDateRange(DateRange(local(6, 0, 0, 0), local(6, 0, 0, 0)));
    // "code link" at 23:59:59.999 is outside too: the day ends at 23:59:59.
    EXPECT_EQ(matchingNames(), QStringList({"plain", "link"}));
}

TEST_F(LineFilterTest, TheNotesDeckIgnoresTheClipboardFilters) {
    line->hang(noteSaying(QStringLiteral("a note about crème")));
    // Hanging a note brings the notes deck to the front, so the clipboard deck has to be chosen
    // again before its filters can be seen at work.
    line->setDeck(Line::Deck::clipboard);
    line->setShowing(Line::Filter::image);
    line->setShowingPinned(true);
    line->setDateRange(DateRange(local(6, 0, 0, 0), local(6, 0, 0, 0)));
    line->setQuery(QStringLiteral("nothing matches this"));
    EXPECT_TRUE(line->matching().isEmpty());

    line->setDeck(Line::Deck::notes);
    EXPECT_EQ(line->matching().size(), 1);
    // Both answers concern the deck that is showing. The clipboard's kind, pinned, date and query
    // filters are all still set, yet none of them counts here.
    EXPECT_FALSE(line->narrows());
    EXPECT_FALSE(line->filterHidesSomething());

    line->setDeck(Line::Deck::clipboard);
    EXPECT_TRUE(line->matching().isEmpty()) << "the filters act again";
}

// The two questions differ: filterHidesSomething() needs a kind filter other than all, while
// narrows() is also true for a query, the pinned switch or a date range. Each filter is put back
// before the next is set, so no answer is owed to an earlier one.
TEST_F(LineFilterTest, FilterHidesSomethingAndNarrows) {
    EXPECT_FALSE(line->narrows());
    line->setShowing(Line::Filter::text);
    EXPECT_TRUE(line->filterHidesSomething());
    EXPECT_TRUE(line->narrows());

    line->setShowing(Line::Filter::all);
    line->setQuery(QStringLiteral("   "));
    EXPECT_FALSE(line->narrows()) << "white space is no query";
    line->setQuery(QStringLiteral("plain"));
    EXPECT_FALSE(line->filterHidesSomething()) << "only with a kind filter on";
    EXPECT_TRUE(line->narrows());
    line->setQuery(QString());

    line->setShowingPinned(true);
    EXPECT_TRUE(line->narrows());
    line->setShowingPinned(false);
    line->setDateRange(DateRange(local(6, 0, 0, 0), local(8, 0, 0, 0)));
    EXPECT_TRUE(line->narrows()) << "a range narrows even when it hides nothing";
}

TEST_F(LineFilterTest, EachChangeReturnsToTheFirstPageAndAnEqualValueStoresNothing) {
    // The defaults in which the filters and the deck are kept. The query has no key, as it is not
    // stored.
    const QStringList keys{"lineDeck", "lineFilter", "linePinnedOnly", "lineRecordingsOnly",
                           "lineNoteTints", "lineDateFrom", "lineDateTo"};
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"kind", [&] { line->setShowing(Line::Filter::text); }},
        {"pinned", [&] { line->setShowingPinned(true); }},
        {"recordings", [&] { line->setShowingRecordings(true); }},
        {"tints", [&] { line->setShowingTints({NoteTintChoice::blue}); }},
        {"query", [&] { line->setQuery(QStringLiteral("e")); }},
        {"range", [&] { line->setDateRange(DateRange(local(6, 0, 0, 0), local(8, 0, 0, 0))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All filters go back to their resting values first, so that the change below is a real
        // one. This has to come before the panning, because a reset that changes something returns
        // the line to the first page.
        line->setShowing(Line::Filter::all);
        line->setShowingPinned(false);
        line->setShowingRecordings(false);
        line->setShowingTints({});
        line->setQuery(QString());
        line->setDateRange(std::nullopt);
        line->pan(3, 2);
        ASSERT_EQ(line->panOffset(), 3);
        // Made after the panning, so the signal from the pan itself is not counted. One change
        // must send exactly one signal, not one for each value it touches.
        QSignalSpy firstPage(line.get(), &Line::panOffsetChanged);
        c.change();
        EXPECT_EQ(line->panOffset(), 0);
        EXPECT_EQ(firstPage.count(), 1) << "the views hear of the new page";

        line->pan(1, 1);
        ASSERT_EQ(line->panOffset(), 1);
        // The first change has already written its key. With all of them removed, a key that is
        // there afterwards can only have been written by the second, equal change.
        for (const QString& key : keys)
            Defaults::shared().remove(key);
        QSignalSpy anyChange(line.get(), &Line::panOffsetChanged);
        c.change(); // the same value again
        EXPECT_EQ(line->panOffset(), 1);
        EXPECT_EQ(anyChange.count(), 0);
        for (const QString& key : keys)
            EXPECT_FALSE(Defaults::shared().contains(key)) << key.toStdString();
    }
}

TEST_F(LineFilterTest, SwitchingDeckCollapsesTheFilterBarAndClosesAnOpenSearch) {
    int collapsed = 0;
    // Declared after the counter and so destroyed before it: the connection ends with this object,
    // and the lambda cannot write to a counter that is gone, although the line lives on until the
    // fixture ends.
    QObject context;
    QObject::connect(line.get(), &Line::filterCollapsed, &context, [&] { ++collapsed; });
    line->setIsSearching(true);
    line->setQuery(QStringLiteral("plain"));

    line->setDeck(Line::Deck::clipboard); // already showing: nothing at all
    EXPECT_EQ(collapsed, 0);
    EXPECT_EQ(log->closedSearches, 0);

    line->setDeck(Line::Deck::notes);
    EXPECT_EQ(collapsed, 1);
    EXPECT_EQ(log->closedSearches, 1);
    EXPECT_EQ(Defaults::shared().stringValue("lineDeck"), "notes");

    // The test ends the search itself, so the next switch finds none open: the bar collapses a
    // second time, but the count of closed searches stays at one.
    line->setIsSearching(false);
    line->setDeck(Line::Deck::clipboard);
    EXPECT_EQ(collapsed, 2);
    EXPECT_EQ(log->closedSearches, 1) << "a closed search is not closed again";
}

TEST_F(LineFilterTest, WithoutASearchWindowTheDeckSwitchEmptiesTheQueryItself) {
    // Built without services, this line has nothing to hand the closing to. It must end the search
    // and clear the query itself, or the words would go on filtering after the switch.
    Line bare;
    bare.setIsSearching(true);
    bare.setQuery(QStringLiteral("word"));
    bare.setDeck(Line::Deck::notes);
    EXPECT_FALSE(bare.isSearching());
    EXPECT_EQ(bare.query(), QString());
}

// --- The notes deck ---

namespace {

// A note without a tint is the one the choice "system" finds. A recorded note gets a fresh file
// name, so two of them never share a file, and its last value is a list of twenty entries of 50
// each.
Note tinted(const char* text, std::optional<NoteTint> tint, bool recorded = false) {
    Note note;
    note.text = QString::fromUtf8(text);
    note.tint = tint;
    if (recorded)
        note.recording = Note::Recording{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                                             QStringLiteral(".m4a"),
                                         3, QList<int>(20, 50)};
    return note;
}

// Every card passed in must be a note, since asNote() is used without a check. As with
// matchingNames(), prepending gives the oldest first.
QStringList noteTexts(const QList<Tolped>& cards) {
    QStringList texts;
    for (const Tolped& card : cards)
        texts.prepend(card.payload.asNote()->note.text);
    return texts;
}

} // namespace

TEST_F(LineFilterTest, NoteFiltersByTintAndRecording) {
    line->hang(tinted("blue", NoteTint::blue));
    line->hang(tinted("plain", std::nullopt, true));
    line->hang(tinted("cream", NoteTint::cream, true));
    line->hang(tinted("blue too", NoteTint::blue));
    // Chosen tints add to each other, while the recordings switch cuts down what they let through.
    // Cream and blue together with recordings give only "cream", because neither blue note has a
    // recording; blue alone with recordings gives nothing. An empty set of tints lets every note
    // pass.
    const struct {
        std::set<NoteTintChoice> tints;
        bool recordings;
        QStringList shown;
    } cases[] = {
        {{}, false, {"blue", "plain", "cream", "blue too"}},
        {{NoteTintChoice::blue}, false, {"blue", "blue too"}},
        {{NoteTintChoice::system}, false, {"plain"}},
        {{NoteTintChoice::system, NoteTintChoice::cream}, false, {"plain", "cream"}},
        {{}, true, {"plain", "cream"}},
        {{NoteTintChoice::blue}, true, {}},
        {{NoteTintChoice::cream, NoteTintChoice::blue}, true, {"cream"}},
    };
    for (const auto& c : cases) {
        line->setShowingTints(c.tints);
        line->setShowingRecordings(c.recordings);
        EXPECT_EQ(noteTexts(line->matching()), c.shown);
        EXPECT_EQ(line->narrows(), !c.tints.empty() || c.recordings);
    }
    // Each tint in use appears once, in a fixed order and not in the order of hanging, which began
    // with blue. The filters left set by the last case do not shorten the list.
    EXPECT_EQ(line->pillTints(), QList<NoteTintChoice>({NoteTintChoice::system, NoteTintChoice::cream,
                                                        NoteTintChoice::blue}));
    EXPECT_TRUE(line->hasRecordings());
}

TEST_F(LineFilterTest, NoteFiltersThatCanNoLongerDoAnythingAreSwitchedOff) {
    line->hang(tinted("one", NoteTint::red, true));
    // notes() starts with the newest, so first() right after a hang is the note just hung: second
    // holds the id of "one" and third that of "two".
    const QUuid second = line->notes().first().id;
    line->hang(tinted("two", NoteTint::green));
    const QUuid third = line->notes().first().id;
    line->setShowingTints({NoteTintChoice::red});
    line->setShowingRecordings(true);

    // Now both notes are red. With one tint there is nothing to choose between, so the pills go,
    // and the choice and its stored key go with them. The recording on "one" is still there, so
    // that switch stays on.
    line->rewrite(third, tinted("two", NoteTint::red)); // one tint left
    EXPECT_TRUE(line->pillTints().isEmpty());
    EXPECT_TRUE(line->showingTints().empty());
    EXPECT_FALSE(Defaults::shared().contains("lineNoteTints"));
    EXPECT_TRUE(line->showingRecordings());

    line->removeNote(second, true); // the only recording goes
    EXPECT_FALSE(line->hasRecordings());
    EXPECT_FALSE(line->showingRecordings());
    // An empty tint choice removes its key, but this switch is stored as false.
    EXPECT_EQ(Defaults::shared().value("lineRecordingsOnly"), QVariant(false));
}

TEST_F(LineFilterTest, HasCardsCountsFallingCardsToo) {
    EXPECT_TRUE(line->hasCards(Line::Deck::clipboard));
    EXPECT_FALSE(line->hasCards(Line::Deck::notes));
    line->hang(tinted("gone soon", std::nullopt));
    // The removed note is still falling when the next line asks, so the deck is not empty yet.
    // qWaitFor keeps the event loop turning, for up to two seconds, until the card has left the
    // deck.
    line->removeNote(line->notes().first().id, true);
    EXPECT_TRUE(line->hasCards(Line::Deck::notes));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !line->hasCards(Line::Deck::notes); }, 2000));
}

// --- Kept across launches ---

TEST_F(LineFilterTest, TheChoicesSurviveARelaunch) {
    line->setShowing(Line::Filter::link);
    line->setShowingPinned(true);
    line->setShowingRecordings(true);
    line->setShowingTints({NoteTintChoice::cream, NoteTintChoice::blue, NoteTintChoice::system});
    // The later moment comes first here; the range still runs from 00:00:00 on the 6th to 23:59:59
    // on the 7th.
    const DateRange range(local(7, 13, 0, 0), local(6, 2, 0, 0));
    line->setDateRange(range);
    line->setQuery(QStringLiteral("never stored"));
    line->setDeck(Line::Deck::notes);
    // Setting an equal choice would store nothing, so the next call passes two tints instead of
    // three to make the line write. That write must also remove this single-tint key.
    Defaults::shared().set("lineNoteTint", "blue");
    line->setShowingTints({NoteTintChoice::cream, NoteTintChoice::blue});

    // The stored order is blue, cream, although the pills show cream before blue. The choice is
    // kept here even with no notes hung; only the next launch drops it.
    EXPECT_EQ(Defaults::shared().stringList("lineNoteTints"), QStringList({"blue", "cream"}));
    EXPECT_FALSE(Defaults::shared().contains("lineNoteTint"));
    // Dates are stored as seconds since the epoch in a floating-point number, with milliseconds as
    // the fraction.
    EXPECT_EQ(Defaults::shared().doubleValue("lineDateFrom"),
              range.from().toMSecsSinceEpoch() / 1000.0);
    EXPECT_EQ(Defaults::shared().doubleValue("lineDateTo"),
              range.until().toMSecsSinceEpoch() / 1000.0);

    // The defaults are written out and opened afresh, so the new line reads what was stored and
    // not what the old one held in memory. After the reset below, line is null, and
    // matchingNames() can no longer be called.
    Defaults::shared().sync();
    Defaults::reopenShared();
    line.reset();
    Line again;
    EXPECT_EQ(again.deck(), Line::Deck::notes);
    EXPECT_EQ(again.showing(), Line::Filter::link);
    EXPECT_TRUE(again.showingPinned());
    // No notes on the rope: the recordings and tint filters could only show nothing.
    EXPECT_FALSE(again.showingRecordings());
    EXPECT_TRUE(again.showingTints().empty());
    EXPECT_EQ(again.dateRange(), range);
    EXPECT_EQ(again.query(), QString());
    EXPECT_FALSE(again.isSearching());

    // Both keys must go together, since one end alone does not make a range.
    again.setDateRange(std::nullopt);
    EXPECT_FALSE(Defaults::shared().contains("lineDateFrom"));
    EXPECT_FALSE(Defaults::shared().contains("lineDateTo"));
}

TEST_F(LineFilterTest, NoteFilterChoicesSurviveARelaunchWithNotesThatNeedThem) {
    // A red note and an untinted one count as two tints, and one of them has a recording, so at
    // launch both filters still have something to choose between and are kept.
    line->hang(tinted("red", NoteTint::red, true));
    line->hang(tinted("plain", std::nullopt));
    line->setShowingTints({NoteTintChoice::red});
    line->setShowingRecordings(true);
    Defaults::shared().sync();
    Defaults::reopenShared();
    line.reset();

    Line again;
    EXPECT_EQ(again.showingTints(), std::set<NoteTintChoice>{NoteTintChoice::red});
    EXPECT_TRUE(again.showingRecordings());
}

TEST_F(LineFilterTest, StoredValuesThatMakeNoSenseReadAsTheDefaults) {
    const struct {
        const char* name;
        std::function<void(Defaults&)> store;
        std::function<void(const Line&)> check;
    } cases[] = {
        {"a filter that names no case",
         [](Defaults& d) { d.set("lineFilter", "colours"); },
         [](const Line& l) { EXPECT_EQ(l.showing(), Line::Filter::all); }},
        {"tints among strangers",
         [](Defaults& d) {
             // Entries are judged one by one and must match exactly: "purple" is no tint and
             // "System" has the wrong case, so both are dropped, while the two good ones survive.
             d.set("lineNoteTints", QStringList({"purple", "blue", "System", "system"}));
         },
         [](const Line& l) {
             EXPECT_EQ(l.showingTints(),
                       std::set<NoteTintChoice>({NoteTintChoice::blue, NoteTintChoice::system}));
         }},
        {"a date that is not a number",
         [](Defaults& d) {
             // A string is refused even though its digits would read as a number, and one bad end
             // discards the whole range, not just that end.
             d.set("lineDateFrom", "1772755200");
             d.set("lineDateTo", 1772841599.0);
         },
         [](const Line& l) { EXPECT_FALSE(l.dateRange().has_value()); }},
        {"a range that ends before it starts",
         [](Defaults& d) {
             // Unlike two moments handed to a DateRange, stored ends in the wrong order are not
             // swapped; the range is dropped.
             d.set("lineDateFrom", 1772841599.0);
             d.set("lineDateTo", 1772755200.0);
         },
         [](const Line& l) { EXPECT_FALSE(l.dateRange().has_value()); }},
        {"one end only",
         [](Defaults& d) { d.set("lineDateFrom", 1772755200.0); },
         [](const Line& l) { EXPECT_FALSE(l.dateRange().has_value()); }},
    };
    for (const auto& c : cases) {
        // Clears what the case before stored, so that each fresh line sees only the values of its
        // own case.
        resetData();
        // Two notes of different tints, so that a tint choice is worth keeping.
        Note blue = tinted("b", NoteTint::blue);
        NoteStore::shared().save({{Payload::note(blue), Origin(), QUuid::createUuid()},
                                  {Payload::note(tinted("p", std::nullopt)), Origin(),
                                   QUuid::createUuid()}});
        c.store(Defaults::shared());
        Defaults::shared().sync();
        Defaults::reopenShared();
        SCOPED_TRACE(c.name);
        Line fresh;
        c.check(fresh);
    }
}

// Each keystroke of a search narrows from the matches of the one before; typing on, deleting,
// starting over, other filters and cards arriving meanwhile find what a fresh line finds.
TEST_F(LineFilterTest, TypingASearchLetterByLetterFindsWhatAFreshSearchFinds) {
    // Works out the expected names from all of items() each time, without any earlier result to
    // lean on. It knows the kind filter and the query but not the pinned switch or the date range,
    // so a step that set one of those would need it added here.
    const auto freshly = [&](const QString& query) {
        const QString folded = Tolped::folded(query.trimmed());
        QStringList found;
        for (const Tolped& card : line->items()) {
            const bool kind = line->showing() == Line::Filter::all || Line::accepts(line->showing(), card.payload);
            if (!card.falling && kind
                && (folded.isEmpty() || LineFilters::matchesQuery(LineFilters::searchStrings(card), folded)))
                found.prepend(names.value(card.id));
        }
        return found;
    };
    // Each step starts from the state the last one left. "resumes" finds nothing, so after
    // deleting back to "resum" the line must search wider again or it would miss the picture.
    // "exam" is repeated under the link filter, and "examp" follows with the filter off: narrowing
    // from the link matches alone would lose "code link". "late link" arrives between "or" and
    // "org", and so is in no earlier result.
    const struct {
        const char* query;
        // Runs before the query is set, so a filter change or a new card falls between two
        // keystrokes. An empty one is skipped.
        std::function<void()> before;
    } steps[] = {
        {"r", {}}, {"re", {}}, {"res", {}}, {"resu", {}}, {"resume", {}}, {"resumes", {}},
        {"resum", {}}, {"e", {}}, {"ex", {}}, {"exa", {}}, {"exam", {}},
        {"exam", [&] { line->setShowing(Line::Filter::link); }},
        {"examp", [&] { line->setShowing(Line::Filter::all); }},
        {"o", {}}, {"or", {}},
        {"org", [&] { add("late link", Payload::text("https://late.org"), local(8, 23, 59, 59, 900)); }},
        {"org/", {}}, {"xorg/", {}}, {"  org ", {}},
    };
    for (const auto& step : steps) {
        if (step.before)
            step.before();
        line->setQuery(QString::fromUtf8(step.query));
        EXPECT_EQ(matchingNames(), freshly(QString::fromUtf8(step.query))) << '"' << step.query << '"';
    }
    // If both sides found nothing, every step would agree and prove little. "resume" must find the
    // picture by its recognised text, and "org/" the link with a path after its host.
    EXPECT_FALSE(freshly(QStringLiteral("resume")).isEmpty()) << "the steps must find something";
    EXPECT_FALSE(freshly(QStringLiteral("org/")).isEmpty());
}
