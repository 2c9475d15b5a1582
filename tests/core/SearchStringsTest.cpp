#include "core/LineFilters.h"
#include "core/SearchStrings.h"

#include <functional>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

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
    EXPECT_EQ(cache.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, SearchStringsChange, testing::ValuesIn(changes));

// Folding makes new strings; an entry found again hands back the very strings it kept.
TEST(SearchStrings, ACardWhoseStringsDidNotChangeIsNotFoldedAgain) {
    SearchStrings cache;
    Tolped card = pictureCard();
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
