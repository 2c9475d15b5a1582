/*
 * Checks the values derived from a payload: the colour in a text, the headline for its files, the
 * pasteboard string, the first URL and equality. Colour and headline run from tables in which each
 * row becomes a separate test; the other tests build their payloads directly. Several cases put
 * the same text or path into different kinds of payload, because the kind decides the result and
 * not the content alone.
 */
#include "core/Payload.h"

#include <QColor>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// The path is taken literally, so the # in /tmp/#abc is part of the name and does not start a
// fragment.
QUrl fileUrl(const char* path) {
    return QUrl::fromLocalFile(QString::fromUtf8(path));
}

// rgb and hex are compared just when isColor is true, so rejected rows leave them out.
struct ColorCase {
    const char* text;
    bool isColor;
    QRgb rgb = 0;
    const char* hex = "";
};

void PrintTo(const ColorCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class PayloadColorValue : public testing::TestWithParam<ColorCase> {};

TEST_P(PayloadColorValue, ReadsOnlyShortHexAndRgbForms) {
    const ColorCase& c = GetParam();
    const auto value = Payload::text(QString::fromUtf8(c.text)).colorValue();
    // Must stop on a mismatch, since the lines below read the optional's value.
    ASSERT_EQ(value.has_value(), c.isColor);
    if (!c.isColor)
        return;
    // hex is the trimmed input as written, with neither case nor form changed: "#fff" with spaces
    // around it gives #fff, and an rgb(...) text stays rgb(...).
    EXPECT_EQ(value->hex, QString::fromUtf8(c.hex));
    EXPECT_EQ(value->color.rgb(), c.rgb);
    EXPECT_EQ(value->color.alphaF(), 1.0f);
    EXPECT_EQ(value->color.spec(), QColor::Rgb);
}

// There are 6 characters before the spaces and 4 after them: 6 + 31 + 4 = 41, one above the limit.
const QString fortyOneCharacterColour = QStringLiteral("rgb(1,") + QString(31, QLatin1Char(' '))
                                        + QStringLiteral("2,3)");

// A short form doubles each digit, so #abc is aabbcc. Empty parts between commas are dropped, so
// rgb(1,,2,3) still has three numbers, but a part made of a space alone is rejected. Numbers need
// plain ASCII digits and a value from 0 to 255, so a sign, a full-width digit or a number too
// large for an integer fails.
INSTANTIATE_TEST_SUITE_P(Table, PayloadColorValue, testing::Values(
    ColorCase{"#FFF", true, 0xffffffff, "#FFF"},
    ColorCase{"  #fff \n", true, 0xffffffff, "#fff"},
    ColorCase{"#ffffff", true, 0xffffffff, "#ffffff"},
    ColorCase{"rgb(255, 255, 255)", true, 0xffffffff, "rgb(255, 255, 255)"},
    ColorCase{"#abc", true, 0xffaabbcc, "#abc"},
    ColorCase{"#D97757", true, 0xffd97757, "#D97757"},
    ColorCase{"RGB(1,2,3)", true, 0xff010203, "RGB(1,2,3)"},
    ColorCase{"rgb(1,,2,3)", true, 0xff010203, "rgb(1,,2,3)"},
    ColorCase{"rgb(\t1 ,002, 3\t)", true, 0xff010203, "rgb(\t1 ,002, 3\t)"},
    ColorCase{"rgb(1, ,2,3)", false},
    ColorCase{"#ff", false},
    ColorCase{"#ffff", false},
    ColorCase{"#fffff", false},
    ColorCase{"#ffg", false},
    ColorCase{"#", false},
    ColorCase{"# fff", false},
    ColorCase{"rgb(256,0,0)", false},
    ColorCase{"rgb(-1,0,0)", false},
    ColorCase{"rgb(+1,0,0)", false},
    ColorCase{"rgb(99999999999999999999,0,0)", false},
    ColorCase{"rgba(1,2,3,1)", false},
    ColorCase{"rgb(1,2)", false},
    ColorCase{"rgb(1,2,3,4)", false},
    ColorCase{"rgb(1 2,3,4)", false},
    ColorCase{"rgb(１,2,3)", false},
    ColorCase{"rgb(1,2,3", false},
    ColorCase{"#fff\n#000", false},
    ColorCase{"white", false},
    ColorCase{"", false}));

TEST(PayloadColorValueLimits, FortyCharactersAtMost) {
    const QString forty = QStringLiteral("rgb(1,") + QString(30, QLatin1Char(' ')) + QStringLiteral("2,3)");
    // The sizes are asserted first, so that a miscounted string cannot pass the limit check for
    // the wrong reason.
    ASSERT_EQ(forty.size(), 40);
    ASSERT_EQ(fortyOneCharacterColour.size(), 41);
    EXPECT_TRUE(Payload::text(forty).colorValue());
    EXPECT_FALSE(Payload::text(fortyOneCharacterColour).colorValue());
    // White space around the text does not count against the limit.
    EXPECT_TRUE(Payload::text(QString(100, QLatin1Char(' ')) + forty + QStringLiteral("\n\n")).colorValue());
}

TEST(PayloadColorValueLimits, OnlyTextPayloadsAndCodeToo) {
    // The code flag has no effect on colour detection.
    EXPECT_TRUE(Payload::text(QStringLiteral("#abc"), true).colorValue());
    EXPECT_FALSE(Payload::image(fileUrl("/tmp/#abc")).colorValue());
    EXPECT_FALSE(Payload::file({fileUrl("/tmp/#abc")}).colorValue());
    Note note;
    note.text = QStringLiteral("#abc");
    EXPECT_FALSE(Payload::note(note).colorValue());
}

struct HeadlineCase {
    const char* name;
    Payload payload;
    QString headline;
};

void PrintTo(const HeadlineCase& c, std::ostream* out) {
    *out << c.name;
}

class PayloadHeadline : public testing::TestWithParam<HeadlineCase> {};

TEST_P(PayloadHeadline, NamesFileFolderOrPlaces) {
    EXPECT_EQ(GetParam().payload.fileHeadline(), GetParam().headline);
}

// One file gives its own name, several files in one folder give the folder's. Folders are told
// apart by name and not by path: /one/a and /two/a count as one. Four files in a, b, c and a again
// make 3 places. No files, or a text, give an empty headline.
INSTANTIATE_TEST_SUITE_P(Table, PayloadHeadline, testing::Values(
    HeadlineCase{"picture", Payload::image(fileUrl("/home/u/Pictures/Clipboard 1.png")),
                 QStringLiteral("Clipboard 1.png")},
    HeadlineCase{"one file", Payload::file({fileUrl("/a/x.txt")}), QStringLiteral("x.txt")},
    HeadlineCase{"folder", Payload::file({QUrl(QStringLiteral("file:///home/u/Stuff/"))}),
                 QStringLiteral("Stuff")},
    HeadlineCase{"two folders", Payload::file({fileUrl("/a/x.txt"), fileUrl("/b/y.txt")}),
                 QStringLiteral("2 places")},
    HeadlineCase{"three folders, one twice",
                 Payload::file({fileUrl("/a/x"), fileUrl("/b/y"), fileUrl("/c/z"), fileUrl("/a/w")}),
                 QStringLiteral("3 places")},
    HeadlineCase{"same folder", Payload::file({fileUrl("/a/x.txt"), fileUrl("/a/y.txt")}),
                 QStringLiteral("a")},
    HeadlineCase{"different folders of one name",
                 Payload::file({fileUrl("/one/a/x.txt"), fileUrl("/two/a/y.txt")}), QStringLiteral("a")},
    HeadlineCase{"no files", Payload::file({}), QString()},
    HeadlineCase{"text", Payload::text(QStringLiteral("/a/x.txt")), QString()}));

TEST(PayloadForms, PasteboardStringOfEachCase) {
    EXPECT_EQ(Payload::image(fileUrl("/tmp/a b.png")).pasteboardString(),
              QStringLiteral("file:///tmp/a%20b.png"));
    // One encoded URL per line, with no newline after the last.
    EXPECT_EQ(Payload::file({fileUrl("/a/x.txt"), fileUrl("/b/y z.txt")}).pasteboardString(),
              QStringLiteral("file:///a/x.txt\nfile:///b/y%20z.txt"));
    EXPECT_EQ(Payload::text(QStringLiteral("hello"), true).pasteboardString(), QStringLiteral("hello"));
    Note note;
    note.text = QStringLiteral("- [ ] milk");
    // A note gives its raw text, with the check box markup still in it.
    EXPECT_EQ(Payload::note(note).pasteboardString(), QStringLiteral("- [ ] milk"));
}

TEST(PayloadForms, FileUrlIsTheFirstUrlOfPicturesAndFiles) {
    EXPECT_EQ(Payload::image(fileUrl("/p.png")).fileURL(), fileUrl("/p.png"));
    EXPECT_EQ(Payload::file({fileUrl("/a"), fileUrl("/b")}).fileURL(), fileUrl("/a"));
    EXPECT_FALSE(Payload::file({}).fileURL());
    // A text that looks like a file URL is still a text.
    EXPECT_FALSE(Payload::text(QStringLiteral("file:///a")).fileURL());
    EXPECT_TRUE(Payload::image(fileUrl("/p.png")).isImage());
    // isImage goes by the kind of payload and not by the .png ending.
    EXPECT_FALSE(Payload::file({fileUrl("/p.png")}).isImage());
}

TEST(PayloadEquality, SameCaseAndSameValues) {
    Note milk;
    milk.text = QStringLiteral("milk");
    Note eggs;
    eggs.text = QStringLiteral("eggs");
    const QList<std::pair<Payload, Payload>> equal{
        {Payload::text(QStringLiteral("a"), true), Payload::text(QStringLiteral("a"), true)},
        {Payload::image(fileUrl("/p.png")), Payload::image(fileUrl("/p.png"))},
        {Payload::file({fileUrl("/a"), fileUrl("/b")}), Payload::file({fileUrl("/a"), fileUrl("/b")})},
        {Payload::note(milk), Payload::note(milk)},
    };
    for (const auto& [a, b] : equal)
        EXPECT_EQ(a, b) << a.pasteboardString()->toStdString();

    // Each pair differs in one respect: the code flag, letter case, payload kind, URL order, a
    // repeated URL or the note text. Equal content in another kind is not enough, as the note and
    // the text "milk" show.
    const QList<std::pair<Payload, Payload>> different{
        {Payload::text(QStringLiteral("a"), true), Payload::text(QStringLiteral("a"), false)},
        {Payload::text(QStringLiteral("a")), Payload::text(QStringLiteral("A"))},
        {Payload::image(fileUrl("/p.png")), Payload::file({fileUrl("/p.png")})},
        {Payload::file({fileUrl("/a"), fileUrl("/b")}), Payload::file({fileUrl("/b"), fileUrl("/a")})},
        {Payload::file({fileUrl("/a")}), Payload::file({fileUrl("/a"), fileUrl("/a")})},
        {Payload::note(milk), Payload::note(eggs)},
        {Payload::note(milk), Payload::text(QStringLiteral("milk"))},
    };
    for (const auto& [a, b] : different)
        EXPECT_NE(a, b) << a.pasteboardString()->toStdString();
}

} // namespace
