/*
 * Fixes the JSON form of payloads, origins and rich text in both directions. Writers are compared
 * as compact bytes or by reading their output back; readers get literal JSON through parse, and
 * bad shapes must end in a DecodeError. A payload is an object with one case key, such as text or
 * file, whose value holds the unnamed part under _0.
 */
#include "core/DecodeError.h"
#include "core/Origin.h"
#include "core/Payload.h"
#include "core/RichText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace quillane;

namespace {

// A parse failure is reported but does not stop the caller, which then gets an empty object.
// EXPECT is used because ASSERT cannot stand in a function that returns a value.
QJsonValue parse(const char* json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// QJsonObject keeps its keys sorted, so the bytes are stable and _0 comes before isCode whatever
// the insertion order.
QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

Note noteWithText(const QString& text) {
    Note note;
    note.text = text;
    return note;
}

TEST(PayloadJson, WritesOneCaseKeyWithPositionalValues) {
    EXPECT_EQ(compact(Payload::text(QStringLiteral("hi"), false).toJson()),
              R"({"text":{"_0":"hi","isCode":false}})");
    EXPECT_EQ(compact(Payload::image(QUrl::fromLocalFile(QStringLiteral("/tmp/a b.png"))).toJson()),
              R"({"image":{"_0":"file:///tmp/a%20b.png"}})");
    EXPECT_EQ(compact(Payload::file({QUrl::fromLocalFile(QStringLiteral("/a/x")),
                                     QUrl::fromLocalFile(QStringLiteral("/b/y"))}).toJson()),
              R"({"file":{"_0":["file:///a/x","file:///b/y"]}})");
    const Note note = noteWithText(QStringLiteral("milk"));
    EXPECT_EQ(Payload::note(note).toJson(),
              (QJsonObject{{QStringLiteral("note"), QJsonObject{{QStringLiteral("_0"), note.toJson()}}}}));
}

TEST(PayloadJson, EveryCaseReadsBackEqual) {
    const QList<Payload> payloads{
        Payload::text(QStringLiteral("line one\nline two ✓"), true),
        Payload::text(QString(), false),
        Payload::image(QUrl::fromLocalFile(QStringLiteral("/home/u/Pictures/Clipboard 2026.png"))),
        Payload::file({QUrl::fromLocalFile(QStringLiteral("/a/é x.txt")), QUrl::fromLocalFile(QStringLiteral("/b/y"))}),
        Payload::file({}),
        Payload::note(noteWithText(QStringLiteral("- [x] done\nplain"))),
    };
    for (const Payload& payload : payloads) {
        // Going through bytes also tests escapes and non-ASCII text, which an in-memory object
        // would not.
        const QByteArray bytes = compact(payload.toJson());
        EXPECT_EQ(Payload::fromJson(QJsonDocument::fromJson(bytes).object()), payload) << bytes.constData();
    }
}

TEST(PayloadJson, ReadsWrittenFormsAndIgnoresUnknownKeys) {
    EXPECT_EQ(Payload::fromJson(parse(R"({"text":{"_0":"a","isCode":true}})")),
              Payload::text(QStringLiteral("a"), true));
    // Extra keys are skipped at both levels: beside the case key and inside its value.
    EXPECT_EQ(Payload::fromJson(parse(R"({"text":{"_0":"a","isCode":false,"extra":1},"colour":"red"})")),
              Payload::text(QStringLiteral("a"), false));
    EXPECT_EQ(Payload::fromJson(parse(R"({"image":{"_0":"file:///tmp/a%20b.png"}})")),
              Payload::image(QUrl::fromLocalFile(QStringLiteral("/tmp/a b.png"))));
    EXPECT_EQ(Payload::fromJson(parse(R"({"note":{"_0":{"text":"milk"}}})")),
              Payload::note(Note::fromJson(parse(R"({"text":"milk"})"))));
}

struct BadJson {
    const char* json;
    const char* message = nullptr;  // checked when given
};

// GoogleTest finds this by argument lookup and names the failing row by its JSON; otherwise it
// would print the raw bytes of the struct.
void PrintTo(const BadJson& c, std::ostream* out) {
    *out << c.json;
}

class PayloadJsonRejects : public testing::TestWithParam<BadJson> {};

TEST_P(PayloadJsonRejects, WithDecodeError) {
    // A try block instead of EXPECT_THROW gives access to the message. An exception of another
    // type is not caught here and fails the test.
    try {
        Payload::fromJson(parse(GetParam().json));
        FAIL() << "read without error";
    } catch (const DecodeError& error) {
        if (GetParam().message) {
            EXPECT_STREQ(error.what(), GetParam().message);
        }
    }
}

// The rows with a message count known keys: none at all, an unknown key that counts as none, and
// two known keys.
INSTANTIATE_TEST_SUITE_P(Table, PayloadJsonRejects, testing::Values(
    BadJson{R"({})", "Invalid number of keys found, expected one."},
    BadJson{R"({"colour":{"_0":"red"}})", "Invalid number of keys found, expected one."},
    BadJson{R"({"text":{"_0":"a","isCode":false},"image":{"_0":"file:///a.png"}})",
            "Invalid number of keys found, expected one."},
    BadJson{R"({"text":{"_0":"a"}})"},
    BadJson{R"({"text":{"isCode":false}})"},
    BadJson{R"({"text":{"_0":"a","isCode":"false"}})"},
    BadJson{R"({"text":{"_0":7,"isCode":false}})"},
    BadJson{R"({"text":"a"})"},
    BadJson{R"({"image":{}})"},
    BadJson{R"({"image":{"_0":""}})"},
    BadJson{R"({"image":{"_0":"http://exa mple.com/a.png"}})"},
    BadJson{R"({"image":{"_0":null}})"},
    BadJson{R"({"file":{"_0":"file:///a"}})"},
    BadJson{R"({"file":{"_0":["file:///a",3]}})"},
    BadJson{R"({"note":{"_0":"milk"}})"},
    BadJson{R"([{"text":{"_0":"a","isCode":false}}])"}));

TEST(OriginJson, AppOnlyWhenPresentAndDateAsSecondsSince2001) {
    // One minute after the start of 2001 in UTC, hence 60 in the output.
    const QDateTime minuteIn = QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC);
    EXPECT_EQ(compact(Origin(std::nullopt, minuteIn).toJson()), R"({"at":60})");
    EXPECT_EQ(compact(Origin(QStringLiteral("Files"), minuteIn).toJson()), R"({"app":"Files","at":60})");
    // An empty name is still written, while an absent one leaves the key out.
    EXPECT_EQ(compact(Origin(QString(), minuteIn).toJson()), R"({"app":"","at":60})");
}

TEST(OriginJson, ReadsBackAndRejectsBadShapes) {
    const Origin named(QStringLiteral("Files"), QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7, 250), Qt::UTC));
    EXPECT_EQ(Origin::fromJson(named.toJson()), named);
    // Negative seconds reach back before 2001: 1.5 before midnight is 23:59:58.500 on 31 December
    // 2000. A null app reads as no app.
    const Origin unnamed = Origin::fromJson(parse(R"({"at":-1.5,"app":null})"));
    EXPECT_FALSE(unnamed.app);
    EXPECT_EQ(unnamed.at, QDateTime(QDate(2000, 12, 31), QTime(23, 59, 58, 500), Qt::UTC));

    for (const char* bad : {R"({})", R"({"app":"Files"})", R"({"at":"60"})", R"({"at":60,"app":3})", R"([60])"})
        EXPECT_THROW(Origin::fromJson(parse(bad)), DecodeError) << bad;
}

TEST(RichTextJson, OptionalFieldsBase64AndEmptyObject) {
    // The length is explicit because the zero byte would end the string early; 10 counts nine
    // characters and the literal's closing zero. The 0xff byte is not valid UTF-8, so the bytes
    // have to travel as base64.
    RichText rich{QByteArray("{\\rtf1\0\xff}", 10), QStringLiteral("<b>é</b>")};
    const QJsonObject json = rich.toJson();
    EXPECT_EQ(json.value(QStringLiteral("rtf")).toString(), QString::fromLatin1(rich.rtf->toBase64()));
    EXPECT_EQ(RichText::fromJson(json), rich);

    EXPECT_EQ(compact(RichText{}.toJson()), "{}");
    EXPECT_EQ(RichText::fromJson(parse("{}")), RichText{});
    EXPECT_EQ(RichText::fromJson(parse(R"({"html":"<i>x</i>"})")), (RichText{std::nullopt, QStringLiteral("<i>x</i>")}));

    // QByteArray's default base64 decoding skips foreign characters, so "not base64!" is refused
    // only by a strict decode.
    for (const char* bad : {R"({"rtf":"not base64!"})", R"({"rtf":5})", R"({"html":["x"]})", R"(["x"])"})
        EXPECT_THROW(RichText::fromJson(parse(bad)), DecodeError) << bad;
    EXPECT_THROW(RichText::fromJson(QJsonValue(QStringLiteral("x"))), DecodeError);
}

} // namespace
