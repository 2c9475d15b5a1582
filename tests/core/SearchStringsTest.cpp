/*
 * Checks that kept search strings and query answers are the same as those worked out afresh from
 * the card. LineFilters serves as the reference: what SearchStrings returns, before and after a
 * card changes, is compared with what LineFilters computes on the spot. Whether a string was kept
 * or made again shows in its data pointer, not in its text. The last test covers CharacterPairs, a
 * check that may let too much through but must not turn down a piece that is there.
 */
#include "core/CharacterPairs.h"
#include "core/LineFilters.h"
#include "core/SearchStrings.h"

#include <functional>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Fills in the file name, application, QR codes and recognised text, with capitals and accents so
// folding has work to do. A test below counts on the recognised text giving the last string.
Tolped pictureCard() {
    Tolped card;
    card.payload = Payload::image(QUrl::fromLocalFile(QStringLiteral("/scans/Rechnung März.png")));
    card.origin = Origin(QStringLiteral("Scanner"));
    card.qrcodes = QStringList{QStringLiteral("WIFI:S:HomeNet;;")};
    card.ocr = QStringLiteral("Résumé of the MEETING");
    return card;
}

Tolped textCard() {
    Tolped card;
    card.payload = Payload::text(QStringLiteral("https://Books.Example/Crème"));
    card.origin = Origin(QStringLiteral("Browser"));
    return card;
}

Note noteSaying(const QString& text) {
    Note note;
    note.text = text;
    return note;
}

// The card is a factory, so each case starts from a fresh one. The change has to alter the search
// strings, which the test asserts before it looks at the cache again.
struct Change {
    const char* name;
    std::function<Tolped()> card;
    std::function<void(Tolped&)> change;
};

const Change changes[] = {
    {"recognised text", pictureCard, [](Tolped& c) { c.ocr = QStringLiteral("INVOICE"); }},
    {"recognised text gone", pictureCard, [](Tolped& c) { c.ocr.reset(); }},
    {"recognised text edited in place", pictureCard, [](Tolped& c) { c.ocr->append(" ÜBER"); }},
    {"QR codes", pictureCard, [](Tolped& c) { c.qrcodes = QStringList{"A", "B"}; }},
    {"QR code edited in place", pictureCard, [](Tolped& c) { (*c.qrcodes)[0] = "Other"; }},
    {"application", pictureCard, [](Tolped& c) { c.origin.app = QStringLiteral("Editor"); }},
    {"application gone", pictureCard, [](Tolped& c) { c.origin.app.reset(); }},
    {"picture file", pictureCard,
     [](Tolped& c) { c.payload = Payload::image(QUrl::fromLocalFile("/elsewhere/Other.png")); }},
    {"text", textCard, [](Tolped& c) { c.payload = Payload::text(QStringLiteral("Plain WORDS")); }},
    {"marked as code", textCard,
     [](Tolped& c) { c.payload = Payload::text(c.payload.asText()->text, true); }},
    {"files", textCard,
     [](Tolped& c) { c.payload = Payload::file({QUrl::fromLocalFile("/docs/Ünïcode.pdf")}); }},
    {"note", textCard, [](Tolped& c) { c.payload = Payload::note(noteSaying("A NOTE")); }},
};

class SearchStringsChange : public testing::TestWithParam<Change> {};

// GoogleTest finds this by argument type, so it has to stay in the namespace of Change; failures
// then show the name instead of raw bytes.
void PrintTo(const Change& c, std::ostream* out) { *out << c.name; }

} // namespace

TEST_P(SearchStringsChange, TheCardIsSearchedByWhatItHoldsNow) {
    SearchStrings cache;
    Tolped card = GetParam().card();
    ASSERT_EQ(cache.of(card), LineFilters::searchStrings(card));
    const QStringList before = cache.of(card);
    GetParam().change(card);
    const QStringList expected = LineFilters::searchStrings(card);
    ASSERT_NE(expected, before) << "the change must touch the strings to test anything";
    EXPECT_EQ(cache.of(card), expected);
    // Still one entry: the changed card replaced its old strings and did not add a second set.
    EXPECT_EQ(cache.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, SearchStringsChange, testing::ValuesIn(changes));

// Folding makes new strings; an entry found again hands back the very strings it kept.
TEST(SearchStrings, ACardWhoseStringsDidNotChangeIsNotFoldedAgain) {
    SearchStrings cache;
    Tolped card = pictureCard();
    // This copy shares its data with the cached string and keeps that buffer alive, so a newly
    // folded string could not turn up at the same address.
    const QString kept = cache.of(card).last();
    ASSERT_EQ(kept, QStringLiteral("resume of the meeting"));

    Tolped moved = card; // what the line changes without touching the strings
    moved.pinned = true;
    moved.falling = true;
    moved.tilt = 2;
    moved.origin.at = moved.origin.at.addSecs(60);
    moved.rich = RichText{std::nullopt, QStringLiteral("<b>x</b>")};
    for (const Tolped& same : {card, moved})
        EXPECT_EQ(cache.of(same).last().constData(), kept.constData());
}

TEST(SearchStrings, CardsNoLongerOnTheLineAreForgotten) {
    SearchStrings cache;
    const Tolped first = pictureCard();
    const Tolped second = textCard();
    cache.of(first);
    const QString kept = cache.of(second).first();
    cache.keepOnly({second});
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(cache.of(second).first().constData(), kept.constData()) << "the kept card stays kept";
}

namespace {

// With recognised text the card is a picture and text becomes its file name, such as
// /scans/scan.png; without it the card holds plain text.
Tolped cardSaying(const QString& text, const std::optional<QString>& ocr = std::nullopt) {
    Tolped card;
    card.payload = ocr ? Payload::image(QUrl::fromLocalFile(QStringLiteral("/scans/%1.png").arg(text)))
                       : Payload::text(text);
    card.ocr = ocr;
    return card;
}

} // namespace

// Typing on, deleting, starting over and cards changing between keystrokes: at every step
// the kept answers agree with reading every card afresh.
TEST(SearchStrings, NarrowingFindsWhatAFreshSearchFinds) {
    QList<Tolped> cards{cardSaying("Invoice 42"), cardSaying("invitation"), cardSaying("voice memo"),
                        cardSaying("scan", QStringLiteral("INVOICE total due")),
                        cardSaying("Crème brûlée"), cardSaying("nothing here")};
    // The order matters, as one cache lives through all the steps. Before the first "abc", the
    // card saying "nothing here" missed "ab"; it then becomes "abc now", so its earlier miss no
    // longer holds. The next step keeps the query and takes the text away, and a hit has to turn
    // into a miss.
    const struct {
        const char* query;
        std::function<void(QList<Tolped>&)> change; // made before the query is read
    } steps[] = {
        {"i", {}}, {"in", {}}, {"inv", {}}, {"invo", {}}, {"invoice", {}}, {"invoices", {}},
        {"invoic", {}},                      // shortened
        {"voice", {}}, {"voices", {}}, {"xvoice", {}}, {"voice", {}},
        {"crem", {}}, {"creme", {}}, {"creme b", {}},
        {"a", {}}, {"ab", {}},
        {"abc", [](QList<Tolped>& deck) { deck[5].payload = Payload::text(QStringLiteral("abc now")); }},
        {"abc", [](QList<Tolped>& deck) { deck[5].payload = Payload::text(QStringLiteral("nothing")); }},
        {"abcd", [](QList<Tolped>& deck) { deck.append(cardSaying("new abcd")); }},
        {"due", [](QList<Tolped>& deck) { deck[3].ocr = QStringLiteral("paid"); }},
        {"dues", {}},
        {"due", [](QList<Tolped>& deck) { deck[3].ocr = QStringLiteral("due again"); }},
    };
    SearchStrings cache;
    for (const auto& step : steps) {
        // Steps written with {} hold an empty std::function, and calling one would throw.
        if (step.change)
            step.change(cards);
        const QString folded = Tolped::folded(QString::fromUtf8(step.query));
        for (const Tolped& card : cards)
            EXPECT_EQ(cache.matches(card, folded),
                      LineFilters::matchesQuery(LineFilters::searchStrings(card), folded))
                << step.query << " / " << LineFilters::searchStrings(card).join(" | ").toStdString();
    }
}

// The fingerprint may only ever rule out what is truly absent: every piece of every string
// passes it; a pair that only forms across two strings does not.
TEST(CharacterPairs, EveryPieceOfTheStringsPasses) {
    // The loops cut by UTF-16 unit, so some pieces hold just half of the emoji, and these have to
    // pass too. "ab" alone gives three pieces: a, ab and b.
    const QStringList strings{QStringLiteral("crème brûlée"), QStringLiteral("你好世界"),
                              QString::fromUtf8("emoji 😀 here"), QStringLiteral("ab")};
    const CharacterPairs pairs(strings);
    for (const QString& string : strings)
        for (qsizetype from = 0; from < string.size(); ++from)
            for (qsizetype length = 1; from + length <= string.size(); ++length)
                EXPECT_TRUE(pairs.mayHold(string.mid(from, length))) << string.mid(from, length).toStdString();
    EXPECT_FALSE(pairs.mayHold(QStringLiteral("bc"))) << "b ends one string, c begins none after it";
    EXPECT_FALSE(pairs.mayHold(QStringLiteral("界e")));
    // Nothing is folded here: "br" occurs in "brûlée", but r is followed by û there, so the pair
    // "ru" rules the word out.
    EXPECT_FALSE(pairs.mayHold(QStringLiteral("brulee")));
    EXPECT_TRUE(pairs.mayHold(QStringLiteral("x"))) << "a single character has no pair to rule it out";
}
